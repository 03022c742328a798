// The options of ostrel-check: `checks=` runs only the named checks (in the
// order of the table, whatever the order given), `max-findings=N` reports
// the first N findings and one line for the rest, `stats` ends with one line
// per check that ran. A finding left out still fails the pass when it is an
// error.

// RUN: ostrel-opt %s '--ostrel-check=checks=unused-units,undriven-outputs' \
// RUN:   -o /dev/null 2>&1 | FileCheck %s --check-prefix=SELECT
// RUN: not ostrel-opt %s --ostrel-check=max-findings=1 -o /dev/null 2>&1 \
// RUN:   | FileCheck %s --check-prefix=CAP
// RUN: not ostrel-opt %s '--ostrel-check=max-findings=3 stats' -o /dev/null 2>&1 \
// RUN:   | FileCheck %s --check-prefix=STATS
// RUN: not ostrel-opt %s --ostrel-check=max-findings=0 -o /dev/null 2>&1 \
// RUN:   | FileCheck %s --check-prefix=ALL

// With the defaults, the findings are those of the plain run, byte for byte.
// RUN: not ostrel-opt %s --ostrel-check -o /dev/null 2> %t.plain
// RUN: not ostrel-opt %s '--ostrel-check=checks=instantiation-cycles,path-steps,call-signatures,multiple-drivers,undriven-outputs,unused-units,undriven-inputs,outputs-driven-from-outside,undriven-wires,combinational-cycles max-findings=0 stats=false' \
// RUN:   -o /dev/null 2> %t.named
// RUN: diff %t.plain %t.named

// SELECT:      options.mlir:{{[0-9]+}}:3: warning: @Spare is not used by any top-level container
// SELECT-NEXT: ostrel.class sym @Spare {}
// SELECT-NOT:  {{error|warning}}:
// SELECT:      options.mlir:{{[0-9]+}}:10: warning: output port @o is never driven
// SELECT-NOT:  {{error|warning}}:
// SELECT:      options.mlir:{{[0-9]+}}:3: warning: @Loop is not used by any top-level container
// SELECT-NOT:  {{error|warning}}:

// CAP:      options.mlir:{{[0-9]+}}:3: warning: @Spare is not used by any top-level container
// CAP-NOT:  {{error|warning}}:
// CAP:      ostrel-check: 3 more findings left out (max-findings=1)
// CAP-NOT:  {{.}}

// STATS:      warning: @Spare is not used
// STATS:      error: instantiation cycle: @Loop -> @Loop
// STATS:      warning: output port @o is never driven
// STATS-NOT:  {{error|warning}}:
// STATS:      ostrel-check: 1 more finding left out (max-findings=3)
// STATS-NEXT: ostrel-check: instantiation-cycles: 4 units, 2 instances, 0 ports looked at; 1 finding
// STATS-NEXT: ostrel-check: path-steps: 0 units, 0 instances, 0 ports looked at; 0 findings
// STATS-NEXT: ostrel-check: call-signatures: 0 units, 0 instances, 0 ports looked at; 0 findings
// STATS-NEXT: ostrel-check: multiple-drivers: 0 units, 0 instances, 0 ports looked at; 0 findings
// STATS-NEXT: ostrel-check: undriven-outputs: 0 units, 0 instances, 1 port looked at; 1 finding
// STATS-NEXT: ostrel-check: unused-units: 4 units, 2 instances, 0 ports looked at; 2 findings
// STATS-NEXT: ostrel-check: undriven-inputs: 0 units, 2 instances, 0 ports looked at; 0 findings
// STATS-NEXT: ostrel-check: outputs-driven-from-outside: 0 units, 0 instances, 0 ports looked at; 0 findings
// STATS-NEXT: ostrel-check: undriven-wires: 0 units, 0 instances, 0 ports looked at; 0 findings
// STATS-NEXT: ostrel-check: combinational-cycles: 4 units, 0 instances, 0 ports looked at; 0 findings
// STATS-NEXT: ostrel-check: call-cycles: 0 units, 0 instances, 0 ports looked at; 0 findings
// STATS-NOT:  {{.}}

// ALL-COUNT-4: {{error|warning}}:
// ALL-NOT:     left out

ostrel.design @first {
  ostrel.container sym @Top top_level {
    %u = ostrel.instance @u, <@first::@Used>
  }
  ostrel.class sym @Used {}
  ostrel.class sym @Spare {}
}
ostrel.design @second {
  ostrel.class sym @Loop {
    %again = ostrel.instance @again, <@second::@Loop>
    %o = ostrel.port.output sym @o : i32
  }
}

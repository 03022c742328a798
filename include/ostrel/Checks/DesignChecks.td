//===- DesignChecks.td - The list of design checks ---------*- tablegen -*-===//
//
// Every check of `ostrel-check`, once: its name as `checks=` takes it, the
// severity of its findings and what it finds. The pass's option help and
// reference and the C++ enumeration `CheckKind` with its names, severities
// and summaries are all generated from this list.
//
//===----------------------------------------------------------------------===//

#ifndef OSTREL_CHECKS_DESIGNCHECKS_TD
#define OSTREL_CHECKS_DESIGNCHECKS_TD

include "mlir/IR/EnumAttr.td"

/// One check; `value` orders the findings of one design.
class DesignCheck<string symbol, int value, string name, string severityText,
                  string summaryText>
    : I32EnumAttrCase<symbol, value, name> {
  /// "error" or "warning": every finding of the check has it, wherever the
  /// check runs.
  string severity = severityText;
  string summary = summaryText;
}

def Check_InstantiationCycles : DesignCheck<"InstantiationCycles", 0,
    "instantiation-cycles", "error",
    "units that instantiate themselves, directly or not">;
def Check_PathSteps : DesignCheck<"PathSteps", 1, "path-steps", "error",
    "path steps that do not follow the instance hierarchy">;
def Check_CallSignatures : DesignCheck<"CallSignatures", 2, "call-signatures",
    "error", "calls that do not match the method they name">;
def Check_MultipleDrivers : DesignCheck<"MultipleDrivers", 3,
    "multiple-drivers", "error",
    "ports and wires with several drivers, through instances and paths, "
    "inputs driven from inside">;
def Check_UndrivenOutputs : DesignCheck<"UndrivenOutputs", 4,
    "undriven-outputs", "warning", "output ports that nothing writes">;
def Check_UnusedUnits : DesignCheck<"UnusedUnits", 5, "unused-units",
    "warning", "classes and containers no top-level container uses">;
def Check_UndrivenInputs : DesignCheck<"UndrivenInputs", 6, "undriven-inputs",
    "warning", "inputs of instances that nothing drives">;
def Check_OutputsDrivenFromOutside : DesignCheck<"OutputsDrivenFromOutside", 7,
    "outputs-driven-from-outside", "error",
    "outputs of instances written from outside them">;
def Check_UndrivenWires : DesignCheck<"UndrivenWires", 8, "undriven-wires",
    "warning", "input wires that nothing writes">;
def Check_CombinationalCycles : DesignCheck<"CombinationalCycles", 9,
    "combinational-cycles", "error",
    "loops of connections that no register breaks, across instances and "
    "paths">;
def Check_CallCycles : DesignCheck<"CallCycles", 10, "call-cycles", "error",
    "methods that call themselves, directly or not">;

defvar OstrelDesignChecks = [
  Check_InstantiationCycles, Check_PathSteps, Check_CallSignatures,
  Check_MultipleDrivers, Check_UndrivenOutputs, Check_UnusedUnits,
  Check_UndrivenInputs, Check_OutputsDrivenFromOutside, Check_UndrivenWires,
  Check_CombinationalCycles, Check_CallCycles
];

/// The texts made from the list for the pass's option help and reference.
def OstrelDesignCheckText {
  /// The names of the checks, `, ` between them.
  string names =
      !interleave(!foreach(check, OstrelDesignChecks, check.str), ", ");
  /// The Markdown table of the checks, indented as the pass descriptions
  /// that show it are.
  string table =
      "    | check | severity | finds |\n    |---|---|---|\n" #
      !interleave(!foreach(check, OstrelDesignChecks,
                           "    | `" # check.str # "` | " # check.severity #
                           " | " # check.summary # " |"), "\n") # "\n";
}

def CheckKind : I32EnumAttr<"CheckKind", "a design check",
                            OstrelDesignChecks> {
  let cppNamespace = "::vantric::ostrel";
  let genSpecializedAttr = 0;
}

// The severities and summaries, as enumerations with the same enumerants
// whose strings are those texts: `getCheckSeverity` and `getCheckSummary`
// read them.
def CheckKindSeverity : I32EnumAttr<"CheckKindSeverity",
    "the severity of a design check's findings",
    !foreach(check, OstrelDesignChecks,
             I32EnumAttrCase<check.symbol, check.value, check.severity>)> {
  let cppNamespace = "::vantric::ostrel::detail";
  let genSpecializedAttr = 0;
}
def CheckKindSummary : I32EnumAttr<"CheckKindSummary",
    "what a design check finds",
    !foreach(check, OstrelDesignChecks,
             I32EnumAttrCase<check.symbol, check.value, check.summary>)> {
  let cppNamespace = "::vantric::ostrel::detail";
  let genSpecializedAttr = 0;
}

#endif // OSTREL_CHECKS_DESIGNCHECKS_TD

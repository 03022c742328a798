// Every combinational operation the export writes, at a narrow and at a
// wide width, driven by a testbench whose expected values come from the
// operations' definitions (two's complement, division rounding toward zero,
// remainders with the sign of the dividend).
// REQUIRES: iverilog, verilator, yosys
// RUN: ostrel-translate --export-verilog %s -o %t.v
// RUN: %iverilog -o %t.vvp %t.v %S/Inputs/arith_tb.v && %vvp %t.vvp | FileCheck %s
// RUN: %verilator-lint --top-module Arith8 %t.v
// RUN: %verilator-lint --top-module Arith70 %t.v
// The wide dividers take Yosys minutes to synthesise: the narrow unit stands
// for both.
// RUN: %yosys -p 'read_verilog -sv %t.v; synth -top Arith8; check -assert'

// CHECK: w8 add=82 sub=7c mul=7d divu=2a divs=2a remu=01 rems=01 and=03 or=7f xor=7c shl=fe shru=3f shrs=3f eq=0 ne=1 slt=0 sle=0 sgt=1 sge=1 ult=0 ule=0 ugt=1 uge=1 sel=03 ka=7c zext=007f sext=007f trunc=1f
// CHECK: w8 add=7f sub=81 mul=80 divu=00 divs=80 remu=80 rems=00 and=80 or=ff xor=7f shl=00 shru=01 shrs=ff eq=0 ne=1 slt=1 sle=1 sgt=0 sge=0 ult=1 ule=1 ugt=0 uge=0 sel=80 ka=7d zext=0080 sext=1f80 trunc=00
// CHECK: w8 add=fb sub=f7 mul=f2 divu=7c divs=fd remu=01 rems=ff and=00 or=fb xor=fb shl=c8 shru=1f shrs=ff eq=0 ne=1 slt=1 sle=1 sgt=0 sge=0 ult=0 ule=0 ugt=1 uge=1 sel=f9 ka=f6 zext=00f9 sext=1ff9 trunc=19
// CHECK: w8 add=00 sub=0a mul=e7 divu=00 divs=ff remu=05 rems=00 and=01 or=ff xor=fe shl=05 shru=05 shrs=05 eq=0 ne=1 slt=0 sle=0 sgt=1 sge=1 ult=1 ule=1 ugt=0 uge=0 sel=fb ka=02 zext=0005 sext=0005 trunc=05
// CHECK: w8 add=38 sub=00 mul=10 divu=01 divs=01 remu=00 rems=00 and=9c or=9c xor=00 shl=80 shru=04 shrs=fc eq=1 ne=0 slt=0 sle=1 sgt=0 sge=1 ult=0 ule=1 ugt=0 uge=1 sel=9c ka=99 zext=009c sext=1f9c trunc=1c
// CHECK: w70 add=200000000000003040 sub=200000000000003032 mul=20000000000001518f divu=04924924924924992c divs=3b6db6db6db6db749b remu=000000000000000005 rems=3ffffffffffffffffc and=000000000000000001 or=20000000000000303f xor=20000000000000303e shl=00000000000000c0e4 shru=080000000000000c0e shrs=380000000000000c0e eq=0 ne=1 slt=1 sle=1 sgt=0 sge=0 ult=0 ule=0 ugt=1 uge=1 sel=200000000000003039 ka=200000000000003036 zext=0200000000000003039 sext=7e00000000000003039 trunc=00000000000003039
// CHECK: w70 add=3ffffffffffffffffa sub=000000000000000004 mul=000000000000000005 divu=000000000000000001 divs=000000000000000000 remu=000000000000000004 rems=3fffffffffffffffff and=3ffffffffffffffffb or=3fffffffffffffffff xor=000000000000000004 shl=200000000000000000 shru=000000000000000001 shrs=3fffffffffffffffff eq=0 ne=1 slt=0 sle=0 sgt=1 sge=1 ult=0 ule=0 ugt=1 uge=1 sel=3ffffffffffffffffb ka=3ffffffffffffffffc zext=03fffffffffffffffff sext=7ffffffffffffffffff trunc=7ffffffffffffffff
// CHECK: w70 add=0123456789abd1ef00 sub=0123456789abc9ef02 mul=147ae147ae103610ff divu=00000048d16c16c5f9 divs=00000048d16c16c5f9 remu=00000000000000b4fa rems=00000000000000b4fa and=00000000000001ef01 or=0123456789abcfffff xor=0123456789abce10fe shl=13579bde0200000000 shru=000000000091a2b3c4 shrs=000000000091a2b3c4 eq=0 ne=1 slt=0 sle=0 sgt=1 sge=1 ult=0 ule=0 ugt=1 uge=1 sel=00000000000003ffff ka=0123456789abcdeefe zext=00123456789abcdef01 sext=00123456789abcdef01 trunc=123456789abcdef01
// CHECK: w70 add=000000000000000002 sub=3ffffffffffffffffc mul=3ffffffffffffffffd divu=000000000000000000 divs=3fffffffffffffffff remu=1fffffffffffffffff rems=000000000000000002 and=000000000000000003 or=3fffffffffffffffff xor=3ffffffffffffffffc shl=3f0000000000000000 shru=00000000000000001f shrs=00000000000000001f eq=0 ne=1 slt=0 sle=0 sgt=1 sge=1 ult=1 ule=1 ugt=0 uge=0 sel=200000000000000003 ka=1ffffffffffffffffc zext=01fffffffffffffffff sext=01fffffffffffffffff trunc=7ffffffffffffffff

ostrel.design @arith {
  ostrel.class sym @Arith8 {
    %a = ostrel.port.input sym @a : i8
    %b = ostrel.port.input sym @b : i8
    %s = ostrel.port.input sym @s : i8
    %av = ostrel.port.read %a : !ostrel.portref<in i8>
    %bv = ostrel.port.read %b : !ostrel.portref<in i8>
    %sv = ostrel.port.read %s : !ostrel.portref<in i8>
    %add = arith.addi %av, %bv : i8
    %add.p = ostrel.port.output "add" sym @add : i8
    ostrel.port.write %add.p, %add : !ostrel.portref<out i8>
    %sub = arith.subi %av, %bv : i8
    %sub.p = ostrel.port.output "sub" sym @sub : i8
    ostrel.port.write %sub.p, %sub : !ostrel.portref<out i8>
    %mul = arith.muli %av, %bv : i8
    %mul.p = ostrel.port.output "mul" sym @mul : i8
    ostrel.port.write %mul.p, %mul : !ostrel.portref<out i8>
    %divu = arith.divui %av, %bv : i8
    %divu.p = ostrel.port.output "divu" sym @divu : i8
    ostrel.port.write %divu.p, %divu : !ostrel.portref<out i8>
    %divs = arith.divsi %av, %bv : i8
    %divs.p = ostrel.port.output "divs" sym @divs : i8
    ostrel.port.write %divs.p, %divs : !ostrel.portref<out i8>
    %remu = arith.remui %av, %bv : i8
    %remu.p = ostrel.port.output "remu" sym @remu : i8
    ostrel.port.write %remu.p, %remu : !ostrel.portref<out i8>
    %rems = arith.remsi %av, %bv : i8
    %rems.p = ostrel.port.output "rems" sym @rems : i8
    ostrel.port.write %rems.p, %rems : !ostrel.portref<out i8>
    %and = arith.andi %av, %bv : i8
    %and.p = ostrel.port.output "and" sym @and : i8
    ostrel.port.write %and.p, %and : !ostrel.portref<out i8>
    %or = arith.ori %av, %bv : i8
    %or.p = ostrel.port.output "or" sym @or : i8
    ostrel.port.write %or.p, %or : !ostrel.portref<out i8>
    %xor = arith.xori %av, %bv : i8
    %xor.p = ostrel.port.output "xor" sym @xor : i8
    ostrel.port.write %xor.p, %xor : !ostrel.portref<out i8>
    %shl = arith.shli %av, %sv : i8
    %shl.p = ostrel.port.output "shl" sym @shl : i8
    ostrel.port.write %shl.p, %shl : !ostrel.portref<out i8>
    %shru = arith.shrui %av, %sv : i8
    %shru.p = ostrel.port.output "shru" sym @shru : i8
    ostrel.port.write %shru.p, %shru : !ostrel.portref<out i8>
    %shrs = arith.shrsi %av, %sv : i8
    %shrs.p = ostrel.port.output "shrs" sym @shrs : i8
    ostrel.port.write %shrs.p, %shrs : !ostrel.portref<out i8>
    %eq = arith.cmpi eq, %av, %bv : i8
    %eq.p = ostrel.port.output "eq" sym @eq : i1
    ostrel.port.write %eq.p, %eq : !ostrel.portref<out i1>
    %ne = arith.cmpi ne, %av, %bv : i8
    %ne.p = ostrel.port.output "ne" sym @ne : i1
    ostrel.port.write %ne.p, %ne : !ostrel.portref<out i1>
    %slt = arith.cmpi slt, %av, %bv : i8
    %slt.p = ostrel.port.output "slt" sym @slt : i1
    ostrel.port.write %slt.p, %slt : !ostrel.portref<out i1>
    %sle = arith.cmpi sle, %av, %bv : i8
    %sle.p = ostrel.port.output "sle" sym @sle : i1
    ostrel.port.write %sle.p, %sle : !ostrel.portref<out i1>
    %sgt = arith.cmpi sgt, %av, %bv : i8
    %sgt.p = ostrel.port.output "sgt" sym @sgt : i1
    ostrel.port.write %sgt.p, %sgt : !ostrel.portref<out i1>
    %sge = arith.cmpi sge, %av, %bv : i8
    %sge.p = ostrel.port.output "sge" sym @sge : i1
    ostrel.port.write %sge.p, %sge : !ostrel.portref<out i1>
    %ult = arith.cmpi ult, %av, %bv : i8
    %ult.p = ostrel.port.output "ult" sym @ult : i1
    ostrel.port.write %ult.p, %ult : !ostrel.portref<out i1>
    %ule = arith.cmpi ule, %av, %bv : i8
    %ule.p = ostrel.port.output "ule" sym @ule : i1
    ostrel.port.write %ule.p, %ule : !ostrel.portref<out i1>
    %ugt = arith.cmpi ugt, %av, %bv : i8
    %ugt.p = ostrel.port.output "ugt" sym @ugt : i1
    ostrel.port.write %ugt.p, %ugt : !ostrel.portref<out i1>
    %uge = arith.cmpi uge, %av, %bv : i8
    %uge.p = ostrel.port.output "uge" sym @uge : i1
    ostrel.port.write %uge.p, %uge : !ostrel.portref<out i1>
    %sel = arith.select %slt, %av, %bv : i8
    %sel.p = ostrel.port.output "sel" sym @sel : i8
    ostrel.port.write %sel.p, %sel : !ostrel.portref<out i8>
    %k = arith.constant -3 : i8
    %ka = arith.addi %av, %k : i8
    %ka.p = ostrel.port.output "ka" sym @ka : i8
    ostrel.port.write %ka.p, %ka : !ostrel.portref<out i8>
    %zext = arith.extui %av : i8 to i13
    %zext.p = ostrel.port.output "zext" sym @zext : i13
    ostrel.port.write %zext.p, %zext : !ostrel.portref<out i13>
    %sext = arith.extsi %av : i8 to i13
    %sext.p = ostrel.port.output "sext" sym @sext : i13
    ostrel.port.write %sext.p, %sext : !ostrel.portref<out i13>
    %trunc = arith.trunci %av : i8 to i5
    %trunc.p = ostrel.port.output "trunc" sym @trunc : i5
    ostrel.port.write %trunc.p, %trunc : !ostrel.portref<out i5>
  }

  ostrel.class sym @Arith70 {
    %a = ostrel.port.input sym @a_w : i70
    %b = ostrel.port.input sym @b_w : i70
    %s = ostrel.port.input sym @s_w : i70
    %av = ostrel.port.read %a : !ostrel.portref<in i70>
    %bv = ostrel.port.read %b : !ostrel.portref<in i70>
    %sv = ostrel.port.read %s : !ostrel.portref<in i70>
    %add = arith.addi %av, %bv : i70
    %add.p = ostrel.port.output "add" sym @add_w : i70
    ostrel.port.write %add.p, %add : !ostrel.portref<out i70>
    %sub = arith.subi %av, %bv : i70
    %sub.p = ostrel.port.output "sub" sym @sub_w : i70
    ostrel.port.write %sub.p, %sub : !ostrel.portref<out i70>
    %mul = arith.muli %av, %bv : i70
    %mul.p = ostrel.port.output "mul" sym @mul_w : i70
    ostrel.port.write %mul.p, %mul : !ostrel.portref<out i70>
    %divu = arith.divui %av, %bv : i70
    %divu.p = ostrel.port.output "divu" sym @divu_w : i70
    ostrel.port.write %divu.p, %divu : !ostrel.portref<out i70>
    %divs = arith.divsi %av, %bv : i70
    %divs.p = ostrel.port.output "divs" sym @divs_w : i70
    ostrel.port.write %divs.p, %divs : !ostrel.portref<out i70>
    %remu = arith.remui %av, %bv : i70
    %remu.p = ostrel.port.output "remu" sym @remu_w : i70
    ostrel.port.write %remu.p, %remu : !ostrel.portref<out i70>
    %rems = arith.remsi %av, %bv : i70
    %rems.p = ostrel.port.output "rems" sym @rems_w : i70
    ostrel.port.write %rems.p, %rems : !ostrel.portref<out i70>
    %and = arith.andi %av, %bv : i70
    %and.p = ostrel.port.output "and" sym @and_w : i70
    ostrel.port.write %and.p, %and : !ostrel.portref<out i70>
    %or = arith.ori %av, %bv : i70
    %or.p = ostrel.port.output "or" sym @or_w : i70
    ostrel.port.write %or.p, %or : !ostrel.portref<out i70>
    %xor = arith.xori %av, %bv : i70
    %xor.p = ostrel.port.output "xor" sym @xor_w : i70
    ostrel.port.write %xor.p, %xor : !ostrel.portref<out i70>
    %shl = arith.shli %av, %sv : i70
    %shl.p = ostrel.port.output "shl" sym @shl_w : i70
    ostrel.port.write %shl.p, %shl : !ostrel.portref<out i70>
    %shru = arith.shrui %av, %sv : i70
    %shru.p = ostrel.port.output "shru" sym @shru_w : i70
    ostrel.port.write %shru.p, %shru : !ostrel.portref<out i70>
    %shrs = arith.shrsi %av, %sv : i70
    %shrs.p = ostrel.port.output "shrs" sym @shrs_w : i70
    ostrel.port.write %shrs.p, %shrs : !ostrel.portref<out i70>
    %eq = arith.cmpi eq, %av, %bv : i70
    %eq.p = ostrel.port.output "eq" sym @eq_w : i1
    ostrel.port.write %eq.p, %eq : !ostrel.portref<out i1>
    %ne = arith.cmpi ne, %av, %bv : i70
    %ne.p = ostrel.port.output "ne" sym @ne_w : i1
    ostrel.port.write %ne.p, %ne : !ostrel.portref<out i1>
    %slt = arith.cmpi slt, %av, %bv : i70
    %slt.p = ostrel.port.output "slt" sym @slt_w : i1
    ostrel.port.write %slt.p, %slt : !ostrel.portref<out i1>
    %sle = arith.cmpi sle, %av, %bv : i70
    %sle.p = ostrel.port.output "sle" sym @sle_w : i1
    ostrel.port.write %sle.p, %sle : !ostrel.portref<out i1>
    %sgt = arith.cmpi sgt, %av, %bv : i70
    %sgt.p = ostrel.port.output "sgt" sym @sgt_w : i1
    ostrel.port.write %sgt.p, %sgt : !ostrel.portref<out i1>
    %sge = arith.cmpi sge, %av, %bv : i70
    %sge.p = ostrel.port.output "sge" sym @sge_w : i1
    ostrel.port.write %sge.p, %sge : !ostrel.portref<out i1>
    %ult = arith.cmpi ult, %av, %bv : i70
    %ult.p = ostrel.port.output "ult" sym @ult_w : i1
    ostrel.port.write %ult.p, %ult : !ostrel.portref<out i1>
    %ule = arith.cmpi ule, %av, %bv : i70
    %ule.p = ostrel.port.output "ule" sym @ule_w : i1
    ostrel.port.write %ule.p, %ule : !ostrel.portref<out i1>
    %ugt = arith.cmpi ugt, %av, %bv : i70
    %ugt.p = ostrel.port.output "ugt" sym @ugt_w : i1
    ostrel.port.write %ugt.p, %ugt : !ostrel.portref<out i1>
    %uge = arith.cmpi uge, %av, %bv : i70
    %uge.p = ostrel.port.output "uge" sym @uge_w : i1
    ostrel.port.write %uge.p, %uge : !ostrel.portref<out i1>
    %sel = arith.select %slt, %av, %bv : i70
    %sel.p = ostrel.port.output "sel" sym @sel_w : i70
    ostrel.port.write %sel.p, %sel : !ostrel.portref<out i70>
    %k = arith.constant -3 : i70
    %ka = arith.addi %av, %k : i70
    %ka.p = ostrel.port.output "ka" sym @ka_w : i70
    ostrel.port.write %ka.p, %ka : !ostrel.portref<out i70>
    %zext = arith.extui %av : i70 to i75
    %zext.p = ostrel.port.output "zext" sym @zext_w : i75
    ostrel.port.write %zext.p, %zext : !ostrel.portref<out i75>
    %sext = arith.extsi %av : i70 to i75
    %sext.p = ostrel.port.output "sext" sym @sext_w : i75
    ostrel.port.write %sext.p, %sext : !ostrel.portref<out i75>
    %trunc = arith.trunci %av : i70 to i67
    %trunc.p = ostrel.port.output "trunc" sym @trunc_w : i67
    ostrel.port.write %trunc.p, %trunc : !ostrel.portref<out i67>
  }
}

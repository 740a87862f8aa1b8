// Start-up of the .COM program. DOS loads the image at offset 100h of one
// segment and enters it with CS = DS = ES = SS and the stack at the top of
// that segment. The compiled code is 32-bit code that runs in real mode, so
// before it runs the upper halves of the stack pointer must be clear and the
// processor must be a 386 or later. No maths coprocessor is needed.

    .code16
    .section .text.start, "ax"
    .globl _start
_start:
    cld

    // A 386 lets real-mode code set flags bits 12-14; a 286 always reads
    // them as 0, an 8086 always reads bits 12-15 as 1.
    pushfw
    popw    %cx
    movw    %cx, %ax
    orw     $0x7000, %ax
    pushw   %ax
    popfw
    pushfw
    popw    %ax
    testw   $0x7000, %ax
    jz      .Lno_386
    andw    $0x0FFF, %ax
    pushw   %ax
    popfw
    pushfw
    popw    %ax
    pushw   %cx
    popfw
    testw   $0xF000, %ax
    jnz     .Lno_386

    // The stack must clear the static storage with room to spare; DOS gives
    // a .COM a smaller stack only when less than 64 KiB are free.
    movw    %sp, %ax
    cmpw    $__stack_limit, %ax
    jb      .Lno_memory

    // Static storage without an initial value starts as zero.
    movw    $__bss_start, %di
    movw    $__bss_end, %cx
    subw    %di, %cx
    xorb    %al, %al
    rep stosb

    // 32-bit addressing through ESP must stay inside the segment.
    movzwl  %sp, %esp
    andl    $0xFFFC, %esp

    // The platform reaches colour video memory through FS and the vector
    // table and BIOS data area (both in segment 0) through GS.
    movw    $0xB800, %ax
    movw    %ax, %fs
    xorw    %ax, %ax
    movw    %ax, %gs

    calll   com_main
    // com_main never returns; should it, leave with an error code.
    movw    $0x4C02, %ax
    int     $0x21

.Lno_386:
    movw    $.Lmessage_386, %dx
    movw    $.Lmessage_386_end - .Lmessage_386, %cx
    jmp     .Lfail
.Lno_memory:
    movw    $.Lmessage_memory, %dx
    movw    $.Lmessage_memory_end - .Lmessage_memory, %cx
.Lfail:
    // One line on the standard error handle, then exit code 2.
    movw    $2, %bx
    movb    $0x40, %ah
    int     $0x21
    movw    $0x4C02, %ax
    int     $0x21

.Lmessage_386:
    .ascii  "This program needs a 386 or later processor.\r\n"
.Lmessage_386_end:
.Lmessage_memory:
    .ascii  "Not enough memory to run this program.\r\n"
.Lmessage_memory_end:

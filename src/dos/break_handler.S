// The Ctrl-Break routine for INT 1Bh. The keyboard interrupt calls it with
// whatever DS the interrupted code had, so the flag is reached through CS
// (CS = DS in a .COM program). It notes the break and nothing else: no
// chaining to the previous handler, nothing on the screen.

    .code16
    .section .text.break_handler, "ax"
    .globl linetrail_break_handler
linetrail_break_handler:
    movb    $1, %cs:break_pending
    iretw

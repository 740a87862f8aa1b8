/* A flat .COM image: one segment, loaded by DOS at offset 100h, entered at
   its first byte. Code, constants and initialised data are the file; the
   cleared storage follows it and the stack sits at the top of the segment. */
OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(_start)

/* The command tail in the program segment prefix that DOS puts before the
   image. */
linetrail_command_tail = 0x80;

/* Room the stack needs below the top of the segment. */
STACK_BYTES = 4096;

SECTIONS
{
    . = 0x100;
    .text : {
        KEEP(*(.text.start))
        *(.text .text.*)
    }
    .rodata : { *(.rodata .rodata.*) }
    .data : { *(.data .data.*) }
    __image_end = .;

    /* The image has nothing that runs before com_main: static storage
       must be constant-initialised. */
    .init_array : { *(.init_array .init_array.* .ctors .ctors.*) }
    ASSERT(SIZEOF(.init_array) == 0, "a static constructor found its way into the DOS build")

    .bss (NOLOAD) : {
        __bss_start = .;
        *(.bss .bss.* COMMON)
        __bss_end = .;
    }
    __stack_limit = __bss_end + STACK_BYTES;
    ASSERT(__stack_limit <= 0xFFF0, "the program does not fit one 64 KiB segment with its stack")

    /DISCARD/ : { *(.comment) *(.note .note.*) *(.eh_frame .eh_frame_hdr) *(.got .got.plt) *(.interp) *(.dynsym .dynstr .hash .gnu.hash) }
}

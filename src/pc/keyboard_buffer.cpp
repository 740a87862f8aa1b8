/*
 * The ring's whole state lives in BIOS data area memory, so other code that writes the head or
 * tail word there changes the queue too. reset() has to run first, to point both into the ring.
 */
#include "pc/keyboard_buffer.h"

namespace linetrail::pc {

std::uint16_t KeyboardBuffer::next(std::uint16_t pointer) {
    const auto advanced = static_cast<std::uint16_t>(pointer + 2);
    return advanced >= bda::kKeyboardBufferEnd ? bda::kKeyboardBufferStart : advanced;
}

void KeyboardBuffer::reset() {
    bda_.write16(bda::kKeyboardHead, bda::kKeyboardBufferStart);
    bda_.write16(bda::kKeyboardTail, bda::kKeyboardBufferStart);
}

bool KeyboardBuffer::push(std::uint16_t key_word) {
    const std::uint16_t tail = bda_.read16(bda::kKeyboardTail);
    const std::uint16_t advanced = next(tail);
    if (advanced == bda_.read16(bda::kKeyboardHead)) return false;
    // The tail is itself a data area offset: the key word goes there before the tail moves past
    // it.
    bda_.write16(tail, key_word);
    bda_.write16(bda::kKeyboardTail, advanced);
    return true;
}

std::optional<std::uint16_t> KeyboardBuffer::peek() const {
    const std::uint16_t head = bda_.read16(bda::kKeyboardHead);
    if (head == bda_.read16(bda::kKeyboardTail)) return std::nullopt;
    return bda_.read16(head);
}

std::optional<std::uint16_t> KeyboardBuffer::pop() {
    const auto key = peek();
    // An empty ring leaves the head alone; a stored 0000h still counts as a key.
    if (key) bda_.write16(bda::kKeyboardHead, next(bda_.read16(bda::kKeyboardHead)));
    return key;
}

void KeyboardBuffer::clear() {
    bda_.write16(bda::kKeyboardHead, bda_.read16(bda::kKeyboardTail));
}

}  // namespace linetrail::pc

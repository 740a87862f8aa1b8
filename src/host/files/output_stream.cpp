/*
 * Gathers what is written to the stream in a fixed buffer and hands it to the OutputFile in
 * blocks, when the buffer fills or the stream is flushed.
 */
#include "host/files/output_stream.h"

#include <cstdint>

namespace linetrail::host {

OutputStreamBuffer::OutputStreamBuffer(OutputFile& output) : output_(output) {
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

bool OutputStreamBuffer::drain() {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(pbase());
    const bool written = output_.write(std::span(bytes, static_cast<std::size_t>(pptr() - pbase())));
    // Reset whether or not the write succeeded, so bytes that failed are not offered again.
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return written;
}

OutputStreamBuffer::int_type OutputStreamBuffer::overflow(int_type c) {
    if (!drain()) return traits_type::eof();
    // With eof there is no character to store; not_eof() gives a value that does not read as
    // failure.
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

int OutputStreamBuffer::sync() {
    return drain() ? 0 : -1;
}

std::string OutputStream::finish() {
    // Must come before the output is finished, or bytes still buffered would miss the file.
    flush();
    // A failed write is kept by the output itself, which reports it here.
    return output_.finish();
}

}  // namespace linetrail::host

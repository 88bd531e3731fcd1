// One pass over the general configuration's bytes, writing or reading: each field is named once, with the value
// to write and, on reading, what is read back.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

class ConfigStream {
public:
    // A stream that appends what it is given.
    ConfigStream() = default;
    // A stream that reads the bytes of a file.
    explicit ConfigStream(std::string bytes) : m_bytes(std::move(bytes)), m_reading(true) {}

    bool Reading() const { return m_reading; }
    // False once a read went past the end: nothing is read after that.
    bool Good() const { return m_good; }
    const std::string& Bytes() const { return m_bytes; }
    size_t Position() const { return m_reading ? m_position : m_bytes.size(); }

    // Writes value; on reading, the int read (nothing past the end).
    std::optional<int> Int(int value) {
        if (!m_reading) {
            const auto u = static_cast<std::uint32_t>(value);
            for (int i = 0; i < 4; ++i)
                m_bytes.push_back(char((u >> (8 * i)) & 0xFF));
            return std::nullopt;
        }
        if (!m_good || m_bytes.size() - m_position < 4) return Fail<int>();
        std::uint32_t u = 0;
        for (int i = 0; i < 4; ++i)
            u |= std::uint32_t(static_cast<unsigned char>(m_bytes[m_position + size_t(i)])) << (8 * i);
        m_position += 4;
        return static_cast<int>(u);
    }

    // A fixed block of size bytes holding a zero-terminated text: written as the text (cut to size - 1), its
    // terminator and zeros; read back up to the first zero, and never more than size - 1 bytes.
    std::optional<std::string> Text(size_t size, std::string_view value) {
        if (!m_reading) {
            std::string block(size, '\0');
            std::memcpy(block.data(), value.data(), std::min(value.size(), size - 1));
            m_bytes += block;
            return std::nullopt;
        }
        if (!m_good || m_bytes.size() - m_position < size) return Fail<std::string>();
        std::string_view block(m_bytes.data() + m_position, size - 1);
        m_position += size;
        return std::string(block.substr(0, block.find('\0')));
    }

    // A marker or check constant: written as it is; on reading, true when the int read equals it. A different
    // int is dropped and the group taken as absent.
    bool Marker(int expected) {
        if (!m_reading) {
            Int(expected);
            return true;
        }
        const std::optional<int> value = Int(expected);
        return value && *value == expected;
    }

    // Reads nothing more (the rest of the file cannot be placed).
    void Stop() { Fail<int>(); }

private:
    template <class T> std::optional<T> Fail() {
        m_good = false;
        m_position = m_bytes.size();
        return std::nullopt;
    }

    std::string m_bytes;
    bool m_reading = false;
    bool m_good = true;
    size_t m_position = 0;
};

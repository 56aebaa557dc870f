// A caller's text buffer with a capacity, filled a character at a time by the
// scanners. It always stays terminated; once a character does not fit nothing
// more is written, so a cut text never has a gap or half a two-byte
// character. Bytes offered count even when they were cut.
#pragma once
#include <cstdint>
#include <cstring>

class BoundedText {
public:
    BoundedText(char* out, uint32_t capacity) : m_out(capacity > 0 ? out : nullptr), m_capacity(capacity) {
        if (m_out) m_out[0] = '\0';
    }

    void Put(const char* bytes, uint32_t count) {
        m_offered += count;
        if (!m_out || m_full) return;
        if (uint64_t(m_length) + count + 1 > m_capacity) {
            m_full = true;
            return;
        }
        std::memcpy(m_out + m_length, bytes, count);
        m_length += count;
        m_out[m_length] = '\0';
    }

    // Nothing offered yet.
    bool Empty() const { return m_offered == 0; }
    // Bytes written.
    uint32_t Length() const { return m_length; }

private:
    char* m_out;
    uint32_t m_capacity;
    uint32_t m_length = 0;
    uint64_t m_offered = 0;
    bool m_full = false;
};

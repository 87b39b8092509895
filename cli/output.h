// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <rapidjson/stringbuffer.h>
#include <string_view>

namespace cli {

// Standard output through a buffer of its own, handed on in large blocks
// that end where a name's output ends. Nothing is written after the first write that fails, since
// the rest could only fail the same way.
class Output {
public:
    explicit Output(std::FILE *out) : m_out(out) {}

    rapidjson::StringBuffer &buffer() { return m_buffer; }

    void append(std::string_view bytes)
    {
        std::memcpy(m_buffer.Push(bytes.size()), bytes.data(), bytes.size());
    }
    void append(char c) { m_buffer.Put(c); }

    std::size_t size() const { return m_buffer.GetSize(); }
    // What was appended from offset on.
    std::string_view from(std::size_t offset)
    {
        const char *bytes = m_buffer.GetString();
        return {bytes + offset, size() - offset};
    }
    void truncate(std::size_t offset) { m_buffer.Pop(size() - offset); }

    void flushWhenFull()
    {
        if (m_buffer.GetSize() >= blockSize)
            flush();
    }

    void flush();

    // The error the first failed write gave, or 0.
    int error() const { return m_error; }

private:
    static constexpr std::size_t blockSize = 1 << 16;

    std::FILE *m_out;
    rapidjson::StringBuffer m_buffer;
    int m_error = 0;
};

} // namespace cli

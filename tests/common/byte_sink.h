#pragma once
// An output file that keeps what a save writes, for reading it back through
// a memory stream.
#include <cstdint>
#include <vector>

#include "file.h"

namespace testing_io {

class cByteSink final : public Engine::iFile {
public:
    std::int32_t getSize() override { return static_cast<std::int32_t>(bytes.size()); }
    std::int32_t seek(std::int32_t, std::uint32_t) override { return static_cast<std::int32_t>(bytes.size()); }
    std::int32_t read(void*, std::uint32_t) override { return 0; }
    std::int32_t write(const void* data, std::uint32_t count) override
    {
        const auto* p = static_cast<const std::uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + count);
        return static_cast<std::int32_t>(count);
    }
    void close() override {}
    std::vector<std::uint8_t> bytes;
};

} // namespace testing_io

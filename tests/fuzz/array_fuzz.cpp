// Per-level lists of the towers tables: any text reads into every kind of
// fixed array without touching elements it does not reach.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/array.h"
#include "textconv.h"

namespace {

template <class T, unsigned N>
void readInto(const std::wstring& text, T sentinel)
{
    cArray<T, N> array;
    array.fill(sentinel);
    const std::size_t count = array.fromString(text);
    if (count > N)
        std::abort();
    for (unsigned i = static_cast<unsigned>(count); i < N; ++i)
        if (!(array[i] == sentinel))
            std::abort();
}

void readAll(const std::wstring& text)
{
    readInto<int, 3>(text, 7);
    readInto<unsigned int, 3>(text, 7u);
    readInto<float, 3>(text, 7.0f);
    readInto<unsigned int, 8>(text, 7u);
    readInto<float, 8>(text, 7.0f);
    readInto<float, 24>(text, 7.0f);
    readInto<int, 5>(text, 7);

    cArray<int, 3> prices;
    prices.fromString(text);
    prices.scale(0.75f);
    prices.scale(1e30f);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes = size > 0 ? std::string(reinterpret_cast<const char*>(data), size) : std::string();
    readAll(toWString(bytes));
    // The same bytes as wide characters of any value, as the XML reader never gives them.
    std::wstring wide;
    for (size_t i = 0; i + 4 <= size; i += 4)
        wide.push_back(static_cast<wchar_t>(data[i] | data[i + 1] << 8 | data[i + 2] << 16 | uint32_t(data[i + 3]) << 24));
    readAll(wide);
    return 0;
}

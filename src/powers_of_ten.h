#pragma once

#include <cstdint>

namespace numecho {

// 10^0 to 10^19, every power of ten that fits 64 bits.
inline constexpr std::uint64_t powers_of_ten[20] = {
    1,
    10,
    100,
    1000,
    10000,
    100000,
    1000000,
    10000000,
    100000000,
    1000000000,
    10000000000,
    100000000000,
    1000000000000,
    10000000000000,
    100000000000000,
    1000000000000000,
    10000000000000000,
    100000000000000000,
    1000000000000000000,
    10000000000000000000u,
};

}  // namespace numecho

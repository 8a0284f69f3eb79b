#pragma once
// The thirteen graph types both graph programs draw, numbered as the command
// line's graph-type code and the axis records (`yhold`) are: the state keeps
// the number, the code reads it through these names.
#include <cstddef>
#include <cstdint>

namespace kelvor::graphmodel {

enum class GraphType : std::int32_t {
    categoryprobability = 1,
    expectedscore = 2,
    cumulativeprobability = 3,
    iteminformation = 4,
    categoryinformation = 5,
    conditionalprobability = 6,
    cumulativethresholds = 7,  // cumulative probabilities at the Thurstone thresholds
    empiricalrandomness = 8,
    testcharacteristic = 9,
    testinformation = 10,
    testrandomness = 11,
    multipleitems = 12,
    dif = 13,
};

// The type of a graph-type number (numbers outside 1-13 name no type).
constexpr GraphType graphtype(std::int64_t number) { return GraphType(number); }
constexpr std::int32_t typenumber(GraphType type) { return std::int32_t(type); }
// The type's place in the tables kept per type number.
constexpr std::size_t typeindex(GraphType type) { return std::size_t(type); }

// One item's curves from its model (types 1-8).
constexpr bool itemcurvetype(GraphType type) {
    return type >= GraphType::categoryprobability && type <= GraphType::empiricalrandomness;
}
// The whole test's curves (types 9-11).
constexpr bool testcurvetype(GraphType type) {
    return type >= GraphType::testcharacteristic && type <= GraphType::testrandomness;
}
// The randomness plots, whose y axis is the mean-square's.
constexpr bool randomnesstype(GraphType type) {
    return type == GraphType::empiricalrandomness || type == GraphType::testrandomness;
}
// The curves with a 0.5 probability line.
constexpr bool halflinetype(GraphType type) {
    return type == GraphType::cumulativeprobability || type == GraphType::conditionalprobability ||
           type == GraphType::cumulativethresholds;
}

}  // namespace kelvor::graphmodel

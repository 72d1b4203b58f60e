// Construction of the engine and the two stack primitives every operation is built on.
#include "engine/orrery_calc.h"

#include <chrono>

namespace engine {

TOrreryCalc::TOrreryCalc()
    : m_random(static_cast<std::mt19937::result_type>(
          std::chrono::high_resolution_clock::now().time_since_epoch().count()))
{
}

void TOrreryCalc::Push(double value)
{
    for (std::size_t i = Stack.size() - 1; i > 0; --i)
        Stack[i] = Stack[i - 1];
    Stack[0] = value;
    ResultShown = true;
}

double TOrreryCalc::Pop()
{
    const double x = Stack[0];
    for (std::size_t i = 0; i + 1 < Stack.size(); ++i)
        Stack[i] = Stack[i + 1];
    return x;
}

} // namespace engine

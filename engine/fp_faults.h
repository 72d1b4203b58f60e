// The floating-point faults that the engine and the keypad pass on instead of reporting them as
// display text. The window's error hook shows their messages; "floating" ones become "Invalid Data".
#pragma once

#include <stdexcept>

namespace engine {

class FloatingPointFault : public std::runtime_error
{
  public:
    using std::runtime_error::runtime_error;
};

class InvalidOperationFault : public FloatingPointFault
{
  public:
    InvalidOperationFault() : FloatingPointFault("Invalid floating point operation") {}
};

class DivisionByZeroFault : public FloatingPointFault
{
  public:
    DivisionByZeroFault() : FloatingPointFault("Floating point division by zero") {}
};

class OverflowFault : public FloatingPointFault
{
  public:
    OverflowFault() : FloatingPointFault("Floating point overflow") {}
};

} // namespace engine

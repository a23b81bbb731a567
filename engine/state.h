// A tool's globals live in one struct derived from State, kept by the World; dump() lists them for the driver.
#pragma once

#include <cstddef>
#include <string>

namespace engine {

class GlobalWriter {
public:
    virtual ~GlobalWriter() = default;
    virtual void scalar(const std::string& name, double value) = 0;
    virtual void table(const std::string& name, const double* values, std::size_t count) = 0;
};

class State {
public:
    virtual ~State() = default;
    virtual void dump(GlobalWriter&) const {}
};

} // namespace engine

// Readers of what an element and the tools' globals write for the driver's dump, kept in the order written.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/element.h"
#include "engine/state.h"
#include "engine/world.h"

namespace driver {

// One element's fields.
class Fields : public engine::FieldWriter {
public:
    struct Field {
        std::string name;
        double number = 0;
        std::optional<std::string> text; // set for a text field
    };

    Fields() = default;
    explicit Fields(const engine::Element& e) { read(e); }
    // Reads the element's fields afresh, keeping the storage of the last read.
    void read(const engine::Element& e);

    // The numeric or text field of that name; nullptr when there is none.
    const double* number(std::string_view name) const;
    const std::string* text(std::string_view name) const;
    const std::vector<Field>& all() const { return fields_; }

    void number(const std::string& name, double value) override;
    void text(const std::string& name, const std::string& value) override;

private:
    std::vector<Field> fields_;
    std::size_t used_ = 0;
};

// Every tool's globals by name: single values and tables.
class Globals : public engine::GlobalWriter {
public:
    struct Global {
        std::string name;
        std::vector<double> values; // one value for a scalar
        bool table = false;
    };

    Globals() = default;
    explicit Globals(const engine::World& w) { read(w); }
    void read(const engine::World& w);

    // A scalar global, or entry i of a table; nullptr when there is none.
    const double* global(std::string_view name, std::size_t i = 0) const;
    const std::vector<double>* table(std::string_view name) const;
    const std::vector<Global>& all() const { return globals_; }

    void scalar(const std::string& name, double v) override;
    void table(const std::string& name, const double* v, std::size_t n) override;

private:
    Global& next(const std::string& name);
    std::vector<Global> globals_;
    std::size_t used_ = 0;
};

} // namespace driver

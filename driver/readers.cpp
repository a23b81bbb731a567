/*
 * Collects the named values that elements and states report, in lists whose storage is reused. A
 * read sets the count to zero, lets the source call back into the writer methods, which overwrite
 * old slots or append, and then cuts the list to the count. Lookups scan from the front, so the
 * first match wins.
 */
#include "driver/readers.h"

namespace driver {

void Fields::read(const engine::Element& e) {
    used_ = 0;
    e.fields(*this);
    fields_.resize(used_);
}

void Fields::number(const std::string& name, double value) {
    if (used_ == fields_.size()) fields_.emplace_back();
    Field& f = fields_[used_++];
    f.name = name;
    f.number = value;
    // A reused slot may have held a text, and a set text is what marks a text field.
    f.text.reset();
}

void Fields::text(const std::string& name, const std::string& value) {
    if (used_ == fields_.size()) fields_.emplace_back();
    Field& f = fields_[used_++];
    f.name = name;
    f.number = 0;
    f.text = value;
}

const double* Fields::number(std::string_view name) const {
    for (auto& f : fields_)
        if (!f.text && f.name == name) return &f.number;
    return nullptr;
}

const std::string* Fields::text(std::string_view name) const {
    for (auto& f : fields_)
        if (f.text && f.name == name) return &*f.text;
    return nullptr;
}

void Globals::read(const engine::World& w) {
    used_ = 0;
    w.for_each_state([&](const engine::State& s) { s.dump(*this); });
    globals_.resize(used_);
}

// The reference holds until the next call, which may reallocate the list.
Globals::Global& Globals::next(const std::string& name) {
    if (used_ == globals_.size()) globals_.emplace_back();
    Global& g = globals_[used_++];
    if (g.name != name) g.name = name;
    return g;
}

void Globals::scalar(const std::string& name, double v) {
    Global& g = next(name);
    g.values.assign(1, v);
    g.table = false;
}

void Globals::table(const std::string& name, const double* v, std::size_t n) {
    Global& g = next(name);
    g.values.assign(v, v + n);
    g.table = true;
}

// Scalars are found too, which is how global reads one as entry 0. An empty table counts as not
// found.
const std::vector<double>* Globals::table(std::string_view name) const {
    for (auto& g : globals_)
        if (g.name == name) return g.values.empty() ? nullptr : &g.values;
    return nullptr;
}

const double* Globals::global(std::string_view name, std::size_t i) const {
    auto* t = table(name);
    return t && i < t->size() ? &(*t)[i] : nullptr;
}

} // namespace driver

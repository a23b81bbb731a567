// What the checks read after a frame: the globals and every element's fields.
#include "soak/soak.h"

namespace soak {

const double* ElementView::number(std::string_view name) const {
    for (auto& [n, v] : numbers)
        if (n == name) return &v;
    return nullptr;
}

const std::vector<double>* Snapshot::table(std::string_view name) const {
    auto it = globals.find(name);
    return it == globals.end() || it->second.empty() ? nullptr : &it->second;
}

const double* Snapshot::global(std::string_view name, std::size_t i) const {
    auto* t = table(name);
    return t && i < t->size() ? &(*t)[i] : nullptr;
}

namespace {

class GlobalCollector : public engine::GlobalWriter {
public:
    explicit GlobalCollector(Snapshot& s) : s_(s) {}
    void scalar(const std::string& name, double v) override { s_.globals[name].assign(1, v); }
    void table(const std::string& name, const double* v, std::size_t n) override { s_.globals[name].assign(v, v + n); }

private:
    Snapshot& s_;
};

class FieldCollector : public engine::FieldWriter {
public:
    explicit FieldCollector(ElementView& v) : v_(v) {}
    void number(const std::string& name, double value) override { v_.numbers.emplace_back(name, value); }
    void text(const std::string& name, const std::string& value) override { v_.texts.emplace_back(name, value); }

private:
    ElementView& v_;
};

} // namespace

void Snapshot::take(engine::World& w) {
    screen = w.screen();
    for (auto& [name, values] : globals) values.clear();
    GlobalCollector gc(*this);
    w.for_each_state([&](const engine::State& s) { s.dump(gc); });
    used_ = 0;
    for (auto& e : w.elements()) {
        if (e->removed()) continue;
        if (used_ == elements.size()) elements.emplace_back();
        ElementView& v = elements[used_++];
        v.element = e.get();
        v.numbers.clear();
        v.texts.clear();
        FieldCollector fc(v);
        e->fields(fc);
    }
    elements.resize(used_);
    canvas = &w.canvas();
}

} // namespace soak

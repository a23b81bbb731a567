// Where the driver writes its text: kept in a string of its own, or handed on piece by piece as it is written (the
// program's standard output). Not a stream: the page carries the driver, and libc++'s streams bring their locales.
#pragma once

#include <concepts>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace driver {

class Output {
public:
    using Sink = std::function<void(std::string_view)>;

    Output() = default;
    explicit Output(Sink sink, std::function<void()> flush = {}) : sink_(std::move(sink)), flush_(std::move(flush)) {}

    Output& operator<<(std::string_view s) {
        if (sink_)
            sink_(s);
        else
            text_ += s;
        return *this;
    }
    Output& operator<<(const char* s) { return *this << std::string_view(s); }
    Output& operator<<(const std::string& s) { return *this << std::string_view(s); }
    Output& operator<<(char c) { return *this << std::string_view(&c, 1); }
    template <std::integral T> Output& operator<<(T v) { return *this << std::to_string(v); }

    void flush() {
        if (flush_) flush_();
    }
    // What was written, where there is no sink.
    const std::string& str() const { return text_; }

private:
    Sink sink_;
    std::function<void()> flush_;
    std::string text_;
};

} // namespace driver

// The minimal sum of products of a Boolean function of up to six switches, and its text in the notation of the
// school books: "L1 = S1 ∧ ¬S2 ∨ S3" (∧ binds tighter than ∨).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace logic {

inline constexpr int max_variables = 6;

// A product term: the variables whose bit is set in mask appear, negated where their bit in value is 0. Variable k
// (S1 for k = 0) is bit n - 1 - k, so the first switch is the highest bit, as in the truth table's rows.
struct Product {
    unsigned value = 0, mask = 0;
    bool operator==(const Product&) const = default;
    bool covers(unsigned row) const { return (row & mask) == value; }
    int literals() const;
};

// A function of n variables (0 to 6): bit r of ones is its value in row r.
struct Function {
    int n = 0;
    std::uint64_t ones = 0;
    bool at(unsigned row) const { return (ones >> row) & 1; }
};

// The prime implicants of f (Quine-McCluskey), each once.
std::vector<Product> prime_implicants(const Function& f);

// A sum of products with the fewest terms and, among those, the fewest literals; exact (the primes, then a
// branch-and-bound search over the covers). Empty for the constant 0; one product without literals for 1.
std::vector<Product> minimal_sum(const Function& f);

// The value of a sum of products in row r.
bool evaluate(const std::vector<Product>& sum, unsigned row);

// "S1 ∧ ¬S2 ∨ S3", "0" or "1"; names[k] is the name of variable k.
std::string sum_text(const std::vector<Product>& sum, int n, const std::vector<std::string>& names);

// The terms of sum_text one by one ("S1 ∧ ¬S2"), for breaking a long expression into lines and for a legend.
std::vector<std::string> product_texts(const std::vector<Product>& sum, int n, const std::vector<std::string>& names);

} // namespace logic

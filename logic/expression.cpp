/*
 * Turns a Boolean function, held as one bit per row, into a shortest sum of products and writes it
 * as text. minimal_sum drives the work: prime_implicants merges rows into terms that cannot be
 * widened, each term becomes a 64-bit set of the rows it covers, and Cover searches these sets for
 * the cheapest full cover. The chosen terms are then sorted for reading. A Product does not carry
 * its variable count, so the text functions must get the n of the function the sum came from, and
 * at least n names.
 */
#include "logic/expression.h"

#include <algorithm>
#include <bit>
#include <set>
#include <utility>

namespace logic {

int Product::literals() const { return std::popcount(mask); }

std::vector<Product> prime_implicants(const Function& f) {
    const unsigned full = (1u << f.n) - 1;
    // Sorted by mask first, so terms over the same variables stand together and the inner loop can
    // stop at the first other mask. A term reached from several pairs is kept once.
    std::set<std::pair<unsigned, unsigned>> current; // (mask, value)
    for (unsigned r = 0; r < (1u << f.n); ++r)
        if (f.at(r)) current.insert({full, r});
    std::vector<Product> primes;
    while (!current.empty()) {
        std::set<std::pair<unsigned, unsigned>> next, merged;
        for (auto a = current.begin(); a != current.end(); ++a)
            for (auto b = std::next(a); b != current.end() && b->first == a->first; ++b) {
                unsigned diff = a->second ^ b->second;
                if (std::popcount(diff) != 1) continue;
                // With n = 2, rows 2 (10) and 3 (11) differ in bit 0 and give mask 10, value 10.
                // The bit is cleared in value too, because covers() compares value with the masked
                // row.
                next.insert({a->first & ~diff, a->second & ~diff});
                merged.insert(*a);
                merged.insert(*b);
            }
        // A term can merge with several partners, so it is marked rather than erased; what stays
        // unmarked is prime. Each round drops one variable, so at most n + 1 rounds run.
        for (auto& t : current)
            if (!merged.count(t)) primes.push_back({t.second, t.first});
        current = std::move(next);
    }
    return primes;
}

namespace {

struct Cost {
    int terms = 0, literals = 0;
    bool operator<(const Cost& o) const { return terms != o.terms ? terms < o.terms : literals < o.literals; }
};

struct Cover {
    std::vector<Product> primes;
    std::vector<std::uint64_t> covers; // the rows each prime covers
    std::uint64_t all = 0;
    int fewest_literals = 0;
    std::vector<int> chosen, best;
    // Dearer than any real cover of at most 64 rows, so the first cover found replaces it.
    Cost best_cost{1 << 20, 0};

    void search(std::uint64_t covered, Cost cost) {
        if (covered == all) {
            if (cost < best_cost) {
                best_cost = cost;
                best = chosen;
            }
            return;
        }
        // at least one more term, with at least the fewest literals any prime has
        if (!(Cost{cost.terms + 1, cost.literals + fewest_literals} < best_cost)) return;
        // branch on the uncovered row that the fewest primes cover
        std::uint64_t open = all & ~covered;
        int row = -1, choices = 1 << 20;
        for (std::uint64_t rest = open; rest; rest &= rest - 1) {
            int r = std::countr_zero(rest);
            int c = 0;
            for (auto m : covers) c += (m >> r) & 1;
            if (c < choices) {
                choices = c;
                row = r;
            }
        }
        // Every full cover contains a prime that covers this row, so trying just those misses no
        // solution. At least one exists, since all is the union of covers.
        for (std::size_t i = 0; i < primes.size(); ++i) {
            if (!((covers[i] >> row) & 1)) continue;
            chosen.push_back(static_cast<int>(i));
            search(covered | covers[i], {cost.terms + 1, cost.literals + primes[i].literals()});
            chosen.pop_back();
        }
    }
};

// Variable by variable: positive before negated before absent, so "S1 ∧ ¬S2" comes before "¬S1 ∧ S2".
bool reads_before(const Product& a, const Product& b, int n) {
    for (int k = 0; k < n; ++k) {
        unsigned bit = 1u << (n - 1 - k);
        // An absent variable has a 0 in value just like a negated one, so mask must be tested
        // first.
        auto code = [&](const Product& p) { return !(p.mask & bit) ? 2 : (p.value & bit) ? 0 : 1; };
        if (code(a) != code(b)) return code(a) < code(b);
    }
    return false;
}

} // namespace

std::vector<Product> minimal_sum(const Function& f) {
    Cover c;
    c.primes = prime_implicants(f);
    if (c.primes.empty()) return {};
    c.fewest_literals = max_variables;
    for (auto& p : c.primes) {
        // Bit r stands for row r; six variables reach row 63, hence the 64-bit shift.
        std::uint64_t m = 0;
        for (unsigned r = 0; r < (1u << f.n); ++r)
            if (p.covers(r)) m |= std::uint64_t{1} << r;
        c.covers.push_back(m);
        c.all |= m;
        c.fewest_literals = std::min(c.fewest_literals, p.literals());
    }
    c.search(0, {});
    std::vector<Product> out;
    for (int i : c.best) out.push_back(c.primes[i]);
    std::sort(out.begin(), out.end(), [&](const Product& a, const Product& b) { return reads_before(a, b, f.n); });
    return out;
}

bool evaluate(const std::vector<Product>& sum, unsigned row) {
    for (auto& p : sum)
        if (p.covers(row)) return true;
    return false;
}

std::vector<std::string> product_texts(const std::vector<Product>& sum, int n, const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (auto& p : sum) {
        std::string t;
        for (int k = 0; k < n; ++k) {
            unsigned bit = 1u << (n - 1 - k);
            if (!(p.mask & bit)) continue;
            if (!t.empty()) t += " ∧ ";
            t += ((p.value & bit) ? "" : "¬") + names[static_cast<std::size_t>(k)];
        }
        // A product without literals covers every row, so it reads as the constant 1.
        out.push_back(t.empty() ? "1" : t);
    }
    return out;
}

std::string sum_text(const std::vector<Product>& sum, int n, const std::vector<std::string>& names) {
    if (sum.empty()) return "0";
    std::string out;
    for (auto& t : product_texts(sum, n, names)) out += (out.empty() ? "" : " ∨ ") + t;
    return out;
}

} // namespace logic

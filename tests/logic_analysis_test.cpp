// What the logic simulator's working explains: the minimal expression of each lamp, exact and in the notation of
// the school books.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <random>
#include <string>
#include <vector>

#include "logic/expression.h"

namespace {

using logic::Function;
using logic::Product;

std::vector<std::string> names(int n) {
    std::vector<std::string> out;
    for (int k = 1; k <= n; ++k) out.push_back("S" + std::to_string(k));
    return out;
}

void expect_truth_table(const Function& f, const std::vector<Product>& sum) {
    for (unsigned r = 0; r < (1u << f.n); ++r)
        ASSERT_EQ(logic::evaluate(sum, r), f.at(r)) << "n " << f.n << " ones " << f.ones << " row " << r;
}

// The cheapest cover of f by any of its implicants (not only the primes), by exhaustive search: fewest terms, then
// fewest literals. Used to show that no shorter sum of products exists.
struct BruteForce {
    std::vector<Product> implicants;
    unsigned rows = 0;
    int best_terms = 0, best_literals = 0;

    BruteForce(const Function& f, int terms_limit, int literals_limit)
        : best_terms(terms_limit), best_literals(literals_limit) {
        rows = 1u << f.n;
        const unsigned full = rows - 1;
        for (unsigned mask = 0; mask <= full; ++mask)
            for (unsigned value = 0; value <= full; ++value) {
                if (value & ~mask) continue;
                Product p{value, mask};
                bool implicant = true;
                for (unsigned r = 0; r < rows && implicant; ++r)
                    if (p.covers(r) && !f.at(r)) implicant = false;
                if (implicant) implicants.push_back(p);
            }
        search(f, 0, 0, 0);
    }
    // true when a cover strictly cheaper than the limits was found
    bool found = false;
    void search(const Function& f, std::uint64_t covered, int terms, int literals) {
        int first = -1;
        for (unsigned r = 0; r < rows; ++r)
            if (f.at(r) && !((covered >> r) & 1)) {
                first = static_cast<int>(r);
                break;
            }
        if (first < 0) {
            if (terms < best_terms || (terms == best_terms && literals < best_literals)) {
                best_terms = terms;
                best_literals = literals;
                found = true;
            }
            return;
        }
        if (terms + 1 > best_terms) return;
        for (auto& p : implicants) {
            if (!p.covers(static_cast<unsigned>(first))) continue;
            if (terms + 1 == best_terms && literals + p.literals() >= best_literals) continue;
            std::uint64_t m = covered;
            for (unsigned r = 0; r < rows; ++r)
                if (p.covers(r)) m |= std::uint64_t{1} << r;
            search(f, m, terms + 1, literals + p.literals());
        }
    }
};

int literals_of(const std::vector<Product>& sum) {
    int n = 0;
    for (auto& p : sum) n += p.literals();
    return n;
}

TEST(LogicExpression, EveryFunctionOfUpToThreeInputsIsItsTruthTableAndMinimal) {
    // the search itself finds a shorter sum where there is one: S1 ∧ S2 ∨ S1 ∧ ¬S2 is S1
    EXPECT_TRUE(BruteForce({2, 0b1100}, 2, 4).found);
    for (int n = 0; n <= 3; ++n)
        for (std::uint64_t ones = 0; ones < (std::uint64_t{1} << (1u << n)); ++ones) {
            Function f{n, ones};
            auto sum = logic::minimal_sum(f);
            expect_truth_table(f, sum);
            BruteForce b(f, static_cast<int>(sum.size()), literals_of(sum));
            EXPECT_FALSE(b.found) << "n " << n << " ones " << ones << ": " << logic::sum_text(sum, n, names(n));
        }
}

TEST(LogicExpression, NoShorterSumExistsForAnyFunctionOfFourInputs) {
    for (std::uint64_t ones = 0; ones < (1u << 16); ++ones) {
        Function f{4, ones};
        auto sum = logic::minimal_sum(f);
        expect_truth_table(f, sum);
        BruteForce b(f, static_cast<int>(sum.size()), literals_of(sum));
        ASSERT_FALSE(b.found) << "ones " << ones << ": " << logic::sum_text(sum, 4, names(4)) << " against "
                              << b.best_terms << " terms, " << b.best_literals << " literals";
    }
}

TEST(LogicExpression, RandomFunctionsOfFourToSixInputsAreTheirTruthTable) {
    std::mt19937_64 random(20261225);
    for (int n = 4; n <= 6; ++n)
        for (int i = 0; i < 300; ++i) {
            std::uint64_t ones = random();
            if (n < 6) ones &= (std::uint64_t{1} << (1u << n)) - 1;
            Function f{n, ones};
            auto sum = logic::minimal_sum(f);
            expect_truth_table(f, sum);
            // every term is prime: dropping any literal lets it cover a 0
            for (auto& p : sum)
                for (unsigned bit = 1; bit < (1u << n); bit <<= 1)
                    if (p.mask & bit) {
                        Product wider{p.value & ~bit, p.mask & ~bit};
                        bool covers_zero = false;
                        for (unsigned r = 0; r < (1u << n); ++r)
                            if (wider.covers(r) && !f.at(r)) covers_zero = true;
                        EXPECT_TRUE(covers_zero) << "n " << n << " ones " << ones;
                    }
        }
    // parity of six is the worst case: 32 terms of six literals each
    std::uint64_t parity = 0;
    for (unsigned r = 0; r < 64; ++r)
        if (std::popcount(r) % 2) parity |= std::uint64_t{1} << r;
    auto sum = logic::minimal_sum({6, parity});
    EXPECT_EQ(sum.size(), 32u);
    EXPECT_EQ(literals_of(sum), 32 * 6);
}

TEST(LogicExpression, TextInSchoolNotation) {
    struct Case {
        int n;
        std::uint64_t ones;
        std::string text;
    } cases[] = {
        {2, 0b0000, "0"},
        {2, 0b1111, "1"},
        {0, 1, "1"},
        {2, 0b1000, "S1 ∧ S2"},             // AND: only row 11
        {2, 0b0110, "S1 ∧ ¬S2 ∨ ¬S1 ∧ S2"}, // XOR
        {2, 0b1011, "¬S1 ∨ S2"},            // implication: 0 only for S1 = 1, S2 = 0
        {1, 0b01, "¬S1"},
        // S1 ∧ ¬S2 ∨ S3: rows with S3 = 1, and rows 100 and 101 (S1 the highest bit)
        {3, 0b10111010, "S1 ∧ ¬S2 ∨ S3"},
    };
    for (auto& c : cases) {
        Function f{c.n, c.ones};
        EXPECT_EQ(logic::sum_text(logic::minimal_sum(f), c.n, names(c.n)), c.text) << c.ones;
    }
}

} // namespace

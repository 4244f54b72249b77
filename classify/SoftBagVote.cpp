#include "classify/SoftBagVote.h"

namespace {

// The sums of the shares of the voting rule sets, in floating point for a
// first look and exactly for the classes that come close.
class SoftSums {
public:
    SoftSums(const std::vector<const std::vector<LongWhole>*>& supports, std::size_t classCount)
        : rounded(classCount, 0.0), some(classCount, false) {
        for (const std::vector<LongWhole>* one : supports) {
            if (!one || one->empty()) continue;
            LongWhole total;
            for (const LongWhole& support : *one) total.Add(support);
            if (total.IsZero()) continue;
            const double denominator = total.ToDouble();
            for (std::size_t c = 0; c < classCount; ++c) {
                if ((*one)[c].IsZero()) continue;
                some[c] = true;
                rounded[c] += (*one)[c].ToDouble() / denominator;
            }
            voters.push_back(one);
            totals.push_back(std::move(total));
        }
    }

    std::size_t Voters() const { return voters.size(); }
    double Rounded(std::size_t c) const { return rounded[c]; }

    // The class with the largest sum among those with some support other
    // than excluded (-1: none), the first of those equal; -1 when none.
    int Largest(int excluded) const {
        std::vector<std::size_t> candidates;
        for (std::size_t c = 0; c < rounded.size(); ++c)
            if (some[c] && static_cast<int>(c) != excluded) candidates.push_back(c);
        if (candidates.empty()) return -1;
        std::size_t best = candidates.front();
        for (std::size_t c : candidates)
            if (rounded[c] > rounded[best]) best = c;
        // Every share is within a few roundings of its fraction, and a sum
        // of at most a few thousand shares; a class further below the best
        // than this margin is below it.
        const double lowest = rounded[best] * (1.0 - 1e-9);
        std::vector<std::size_t> close;
        for (std::size_t c : candidates)
            if (rounded[c] >= lowest) close.push_back(c);
        if (close.size() == 1) return static_cast<int>(best);
        const std::vector<LongWhole> others = OtherTotals();
        std::size_t winner = close.front();
        LongWhole winning;
        for (std::size_t c : close) {
            LongWhole sum;
            for (std::size_t i = 0; i < voters.size(); ++i) sum.Add((*voters[i])[c].Times(others[i]));
            if (c == close.front() || LongWhole::Compare(sum, winning) > 0) {
                winner = c;
                winning = std::move(sum);
            }
        }
        return static_cast<int>(winner);
    }

private:
    // Per voter, the product of the other voters' totals: every sum times
    // the product of all totals is a whole number, the sum over the voters
    // of its support times that product.
    std::vector<LongWhole> OtherTotals() const {
        const std::size_t n = totals.size();
        std::vector<LongWhole> before(n + 1, LongWhole(1)), after(n + 1, LongWhole(1));
        for (std::size_t i = 0; i < n; ++i) before[i + 1] = before[i].Times(totals[i]);
        for (std::size_t i = n; i-- > 0;) after[i] = after[i + 1].Times(totals[i]);
        std::vector<LongWhole> others;
        for (std::size_t i = 0; i < n; ++i) others.push_back(before[i].Times(after[i + 1]));
        return others;
    }

    std::vector<double> rounded;
    std::vector<bool> some;  // per class, some voter gives it support
    std::vector<const std::vector<LongWhole>*> voters;
    std::vector<LongWhole> totals;
};

}  // namespace

BagVerdict SoftVoteOfRuleSets(const std::vector<const Classification*>& verdicts,
                              const std::vector<const std::vector<LongWhole>*>& supports, std::size_t classCount) {
    BagVerdict result;
    Classification& verdict = result.verdict;
    verdict.trueClass = verdicts.front()->trueClass;
    verdict.trueText = verdicts.front()->trueText;
    std::vector<const std::vector<LongWhole>*> voting(verdicts.size(), nullptr);
    for (std::size_t i = 0; i < verdicts.size(); ++i) {
        const Classification* one = verdicts[i];
        if (static_cast<int>(one->kind) < static_cast<int>(verdict.kind)) verdict.kind = one->kind;
        if (one->predicted >= 0) voting[i] = supports[i];
    }
    const SoftSums sums(voting, classCount);
    result.cast = sums.Voters();
    verdict.rulesMatched = result.cast;
    verdict.predicted = sums.Largest(-1);
    if (verdict.predicted < 0) return result;
    const auto winner = static_cast<std::size_t>(verdict.predicted);
    for (const Classification* one : verdicts) result.votes += one->predicted == verdict.predicted;
    verdict.support = sums.Rounded(winner);
    verdict.share = verdict.support / static_cast<double>(result.cast);
    verdict.runnerUp = sums.Largest(verdict.predicted);
    if (verdict.runnerUp >= 0) verdict.runnerUpSupport = sums.Rounded(static_cast<std::size_t>(verdict.runnerUp));
    return result;
}

/*
 * Computes target squares and attacks from a board map, without looking at piece objects. The
 * target functions append to the caller's list without clearing it, and they do not test whether a
 * move leaves the mover's own king attacked. The attack test works backwards: it starts at the
 * square and looks for an attacker that could reach it.
 */
#include "board/MoveRules.h"

#include <algorithm>

namespace {

bool isEnemy(const PieceCode& code, const TeamCode& team) {
    return !code.empty() && teamOfCode(code) == opponentOf(team);
}

// Squares off the board give false, so callers can pass an offset square without checking it
// first.
bool holds(const BoardMap& map, GridPos at, char type, const TeamCode& team) {
    if (!at.onBoard()) return false;
    const PieceCode& code = map[at.x][at.y];
    return code.size() >= 2 && code[0] == type && teamOfCode(code) == team;
}

GridPos offset(GridPos at, Step step) {
    return {at.x + step.dx, at.y + step.dy};
}

}  // namespace

void MoveRules::pawnTargets(const BoardMap& map, GridPos at, const TeamCode& team,
                            const RecentMove& recent, std::vector<SquarePos>& out) {
    const int forward = forwardOf(team);
    const TeamCode enemy = opponentOf(team);
    const GridPos ahead{at.x, at.y + forward};
    if (ahead.onBoard()) {
        if (codeAt(map, ahead).empty()) {
            out.push_back(ahead.text());
            const int startRank = team == kWhite ? 1 : 6;
            const GridPos twoAhead{at.x, at.y + 2 * forward};
            // The double step sits inside the test for an empty square ahead, so a pawn cannot
            // jump. Testing the start rank first also keeps the map lookup in range: index 1 leads
            // to 3, index 6 to 4.
            if (at.y == startRank && codeAt(map, twoAhead).empty()) out.push_back(twoAhead.text());
        }
        for (const int dx : {-1, 1}) {
            const GridPos capture{at.x + dx, ahead.y};
            if (capture.onBoard() && isEnemy(codeAt(map, capture), team)) {
                out.push_back(capture.text());
            }
        }
    }

    // En passant: the enemy pawn beside this one has just made its double step.
    const GridPos lastFrom = GridPos::of(recent.from);
    const GridPos lastTo = GridPos::of(recent.to);
    // Without a valid last move there is no en passant; the ordinary targets are already in the
    // list.
    if (!lastFrom.onBoard() || !lastTo.onBoard()) return;
    const int enemyStart = enemy == kBlack ? 6 : 1;
    const int enemyDouble = enemy == kBlack ? 4 : 3;
    // Example: a white pawn on e5 has y 4. After Black's d7-d5 the last move runs from y 6 to y 4,
    // so all three tests pass and d6 is offered below.
    if (at.y != enemyDouble || lastFrom.y != enemyStart || lastTo.y != enemyDouble) return;
    if (lastFrom.x != lastTo.x || !holds(map, lastTo, 'P', enemy)) return;
    for (const int dx : {-1, 1}) {
        const GridPos passed{at.x + dx, at.y + forward};
        // Matching the file limits this to a pawn directly beside the one that just moved.
        if (passed.onBoard() && passed.x == lastTo.x && codeAt(map, passed).empty()) {
            out.push_back(passed.text());
        }
    }
}

void MoveRules::stepTargets(const BoardMap& map, GridPos at, const TeamCode& team,
                            std::span<const Step> steps, std::vector<SquarePos>& out) {
    for (const Step step : steps) {
        const GridPos to = offset(at, step);
        if (to.onBoard() && teamOfCode(codeAt(map, to)) != team) out.push_back(to.text());
    }
}

void MoveRules::rayTargets(const BoardMap& map, GridPos at, const TeamCode& team,
                           std::span<const Step> rays, std::vector<SquarePos>& out) {
    for (const Step ray : rays) {
        for (GridPos to = offset(at, ray); to.onBoard(); to = offset(to, ray)) {
            const PieceCode& code = codeAt(map, to);
            if (code.empty()) {
                out.push_back(to.text());
                continue;
            }
            // The first occupied square ends the ray, and it counts as a target only if an enemy
            // stands there.
            if (isEnemy(code, team)) out.push_back(to.text());
            break;
        }
    }
}

bool MoveRules::isAttacked(const BoardMap& map, GridPos square, const TeamCode& byTeam) {
    if (!square.onBoard()) return false;
    const int forward = forwardOf(byTeam);
    for (const int dx : {-1, 1}) {
        // The pawn is sought one rank back against its own direction: a white pawn attacking e4
        // stands on d3 or f3.
        if (holds(map, {square.x + dx, square.y - forward}, 'P', byTeam)) return true;
    }
    const auto stepHits = [&](std::span<const Step> steps, char type) {
        return std::any_of(steps.begin(), steps.end(),
                           [&](Step s) { return holds(map, offset(square, s), type, byTeam); });
    };
    // Both step tables contain the opposite of each step, so searching outward from the square
    // finds the same pieces as searching from the attacker.
    if (stepHits(kKnightSteps, 'N') || stepHits(kQueenRays, 'K')) return true;
    const auto rayHits = [&](std::span<const Step> rays, char slider) {
        for (const Step ray : rays) {
            for (GridPos at = offset(square, ray); at.onBoard(); at = offset(at, ray)) {
                const PieceCode& code = codeAt(map, at);
                if (code.empty()) continue;
                // Only the first piece on a ray matters. If it is not a matching slider or a
                // queen, it blocks whatever stands behind it.
                if (holds(map, at, slider, byTeam) || holds(map, at, 'Q', byTeam)) return true;
                break;
            }
        }
        return false;
    };
    // The queen is tested in both calls, which together cover her eight directions.
    return rayHits(kRookRays, 'R') || rayHits(kBishopRays, 'B');
}

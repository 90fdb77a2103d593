// The position as text: reading and checking a FEN, writing one back, the
// endgame-code set-up, the colour flip and the board print.

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iomanip>
#include <sstream>
#include <string_view>

#include "misc.h"
#include "position.h"
#include "syzygy/tablebases.h"
#include "uci.h"

namespace {

// The largest halfmove clock and fullmove number a FEN sets; larger ones are cut to it.
constexpr int MaxFenCounter = 1 << 20;

// A scratch reading of a FEN text, made before the position is touched so
// that a refused text leaves nothing half set.
struct FenReading {
    Piece board[SQUARE_NB] = {};
    Color side = WHITE;
    std::string error;
};

bool read_placement(const std::string& placement, FenReading& r) {
    int rank = 7, file = 0;
    for (const char c : placement) {
        if (c == '/') {
            if (file != 8)
                return r.error = "a rank of the placement does not hold 8 squares", false;
            if (--rank < 0) return r.error = "the placement has more than 8 ranks", false;
            file = 0;
        } else if (c >= '1' && c <= '8') {
            file += c - '0';
            if (file > 8)
                return r.error = "a rank of the placement holds more than 8 squares", false;
        } else {
            // A search of the letters as a view, not as a C string, finds no piece for a NUL.
            const std::size_t letter = std::string_view(PieceLetters).find(c);
            if (c == ' ' || letter == std::string_view::npos)
                return r.error = std::string("unknown placement character '") + c + "'", false;
            if (file >= 8)
                return r.error = "a rank of the placement holds more than 8 squares", false;
            r.board[make_square(File(file), Rank(rank))] = Piece(letter);
            ++file;
        }
    }
    if (rank != 0 || file != 8) return r.error = "the placement does not cover 64 squares", false;
    return true;
}

// Whether ordinary play can reach this material: promotions account for any
// piece beyond the starting set, and each costs one of the side's pawns.
bool plausible_material(const FenReading& r, Color c) {
    int count[PIECE_TYPE_NB] = {};
    for (const Piece pc : r.board)
        if (pc != NO_PIECE && color_of(pc) == c) ++count[type_of(pc)];
    const int extra = std::max(0, count[QUEEN] - 1) + std::max(0, count[ROOK] - 2) +
                      std::max(0, count[BISHOP] - 2) + std::max(0, count[KNIGHT] - 2);
    return count[PAWN] <= 8 && extra <= 8 - count[PAWN];
}

}  // namespace

std::string Position::fen_error(const std::string& fenStr) {
    std::istringstream ss(fenStr);
    std::string placement, sideField;
    ss >> placement >> sideField;

    FenReading r;
    if (placement.empty()) return "the text is empty";
    if (!read_placement(placement, r)) return r.error;
    if (sideField != "w" && sideField != "b") return "the side to move is neither w nor b";
    r.side = sideField == "w" ? WHITE : BLACK;

    int kings[COLOR_NB] = {};
    Square ksq[COLOR_NB] = {SQ_NONE, SQ_NONE};
    for (Square s = SQ_A1; s <= SQ_H8; ++s) {
        const Piece pc = r.board[s];
        if (type_of(pc) == KING) ++kings[color_of(pc)], ksq[color_of(pc)] = s;
        if (type_of(pc) == PAWN && (rank_of(s) == RANK_1 || rank_of(s) == RANK_8))
            return "a pawn stands on the first or last rank";
    }
    if (kings[WHITE] != 1 || kings[BLACK] != 1) return "each side must have exactly one king";
    if (!plausible_material(r, WHITE) || !plausible_material(r, BLACK))
        return "the material cannot arise in a game";

    // The side not to move may not stand in check: its king could be taken.
    Bitboard occupied = 0;
    for (Square s = SQ_A1; s <= SQ_H8; ++s)
        if (r.board[s] != NO_PIECE) occupied |= s;
    const Color them = ~r.side;
    const Square k = ksq[them];
    for (Square s = SQ_A1; s <= SQ_H8; ++s) {
        const Piece pc = r.board[s];
        if (pc == NO_PIECE || color_of(pc) != r.side) continue;
        const PieceType pt = type_of(pc);
        const Bitboard attacks = pt == PAWN ? PawnAttacks[r.side][s] : attacks_bb(pt, s, occupied);
        if (attacks & k) return "the side not to move is in check";
    }
    return {};
}

Position& Position::set(const std::string& fenStr, bool isChess960, StateInfo* si, Thread* th) {
    const std::string error = fen_error(fenStr);
    if (!error.empty()) throw BadFen("Bad FEN \"" + fenStr + "\": " + error);
    return set_unchecked(fenStr, isChess960, si, th);
}

Position& Position::set_unchecked(const std::string& fenStr, bool isChess960, StateInfo* si,
                                  Thread* th) {
    unsigned char col, row, token;
    size_t idx;
    Square sq = SQ_A8;
    std::istringstream ss(fenStr);

    std::memset(static_cast<void*>(this), 0, sizeof(Position));
    std::memset(si, 0, sizeof(StateInfo));
    std::fill_n(&pieceList[0][0], sizeof(pieceList) / sizeof(Square), SQ_NONE);
    st = si;

    // Blanks before the placement are skipped, as the refusal test skips them.
    ss >> std::ws >> std::noskipws;

    // Placement, from a8 rank by rank down to h1.
    while ((ss >> token) && !isspace(token)) {
        if (isdigit(token))
            sq += (token - '0') * EAST;
        else if (token == '/')
            sq += 2 * SOUTH;
        else if ((idx = std::string(PieceLetters).find(char(token))) != std::string::npos &&
                 token != ' ') {
            if (is_ok(sq)) put_piece(Piece(idx), sq);
            ++sq;
        }
    }

    // The fields are read from where the refusal test found them, so runs of blanks between
    // them are one separator here too.
    ss >> std::ws >> token;
    sideToMove = (token == 'w' ? WHITE : BLACK);
    ss >> std::ws;

    // Castling rights. A letter gives a right only when the king stands on
    // its back rank and a rook of its colour stands on that side of it.
    while ((ss >> token) && !isspace(token)) {
        const Color c = islower(token) ? BLACK : WHITE;
        const Piece rook = make_piece(c, ROOK);
        const Rank back = relative_rank(c, RANK_1);
        if (pieceCount[make_piece(c, KING)] != 1) continue;
        const Square ksq = square<KING>(c);
        if (rank_of(ksq) != back) continue;
        token = static_cast<unsigned char>(toupper(token));

        Square rsq = SQ_NONE;
        if (token == 'K') {
            for (File f = FILE_H; f > file_of(ksq); --f)
                if (board[make_square(f, back)] == rook) {
                    rsq = make_square(f, back);
                    break;
                }
        } else if (token == 'Q') {
            for (File f = FILE_A; f < file_of(ksq); ++f)
                if (board[make_square(f, back)] == rook) {
                    rsq = make_square(f, back);
                    break;
                }
        } else if (token >= 'A' && token <= 'H') {
            const Square s = make_square(File(token - 'A'), back);
            if (board[s] == rook && s != ksq) rsq = s;
        }
        // Standard castling moves the king from the e-file with the rook from the corner; any
        // other placement is a right that only Chess960 can play.
        if (rsq != SQ_NONE && !isChess960 &&
            (file_of(ksq) != FILE_E || (file_of(rsq) != FILE_A && file_of(rsq) != FILE_H)))
            rsq = SQ_NONE;
        if (rsq != SQ_NONE && !can_castle(c | (ksq < rsq ? KING_SIDE : QUEEN_SIDE)))
            set_castling_right(c, rsq);
    }

    // En passant square: kept only when a pawn of the side to move can take
    // on it, the square is empty and the double-stepped pawn stands beyond it.
    st->epSquare = SQ_NONE;
    ss >> std::ws;
    if (((ss >> col) && (col >= 'a' && col <= 'h')) &&
        ((ss >> row) && (row == static_cast<unsigned char>(sideToMove == WHITE ? '6' : '3')))) {
        const Square ep = make_square(File(col - 'a'), Rank(row - '1'));
        if (empty(ep) && empty(ep + pawn_push(sideToMove)) &&
            (attackers_to(ep) & pieces(sideToMove, PAWN)) &&
            (pieces(~sideToMove, PAWN) & (ep - pawn_push(sideToMove))))
            st->epSquare = ep;
    }

    // Halfmove clock and fullmove number; missing numbers leave 0.
    // A number too long for an int reads as the int's limit; both are held far below it, so
    // that counting on from them, in a game or a search, cannot overflow.
    ss >> std::skipws >> st->rule50 >> gamePly;
    st->rule50 = std::clamp(st->rule50, 0, MaxFenCounter);
    gamePly = std::clamp(gamePly, 0, MaxFenCounter);
    gamePly = std::max(2 * (gamePly - 1), 0) + (sideToMove == BLACK);

    chess960 = isChess960;
    thisThread = th;
    set_state(st);

    ENGINE_CHECK(pos_is_ok());
    return *this;
}

void Position::set_castling_right(Color c, Square rfrom) {
    const Square kfrom = square<KING>(c);
    const CastlingSide cs = kfrom < rfrom ? KING_SIDE : QUEEN_SIDE;
    const CastlingRight cr = (c | cs);

    st->castlingRights |= cr;
    castlingRightsMask[kfrom] |= cr;
    castlingRightsMask[rfrom] |= cr;
    castlingRookSquare[cr] = rfrom;

    const Square kto = relative_square(c, cs == KING_SIDE ? SQ_G1 : SQ_C1);
    const Square rto = relative_square(c, cs == KING_SIDE ? SQ_F1 : SQ_D1);

    for (Square s = std::min(rfrom, rto); s <= std::max(rfrom, rto); ++s)
        if (s != kfrom && s != rfrom) castlingPath[cr] |= s;

    for (Square s = std::min(kfrom, kto); s <= std::max(kfrom, kto); ++s)
        if (s != kfrom && s != rfrom) castlingPath[cr] |= s;
}

Position& Position::set(const std::string& code, Color c, StateInfo* si) {
    ENGINE_CHECK(code.length() > 0 && code.length() < 8);
    ENGINE_CHECK(code[0] == 'K');

    std::string sides[] = {code.substr(code.find('K', 1)),      // Weak
                           code.substr(0, code.find('K', 1))};  // Strong

    std::transform(sides[c].begin(), sides[c].end(), sides[c].begin(),
                   [](char ch) { return char(std::tolower(ch)); });

    const std::string fenStr = "8/" + sides[0] + char(8 - sides[0].length() + '0') + "/8/8/8/8/" +
                               sides[1] + char(8 - sides[1].length() + '0') + "/8 w - - 0 10";

    return set_unchecked(fenStr, false, si, nullptr);
}

std::string Position::fen() const {
    int emptyCnt;
    std::ostringstream ss;

    for (Rank r = RANK_8; r >= RANK_1; --r) {
        for (File f = FILE_A; f <= FILE_H; ++f) {
            for (emptyCnt = 0; f <= FILE_H && empty(make_square(f, r)); ++f) ++emptyCnt;

            if (emptyCnt) ss << emptyCnt;

            if (f <= FILE_H) ss << PieceLetters[piece_on(make_square(f, r))];
        }

        if (r > RANK_1) ss << '/';
    }

    ss << (sideToMove == WHITE ? " w " : " b ");

    if (can_castle(WHITE_OO))
        ss << (chess960 ? char('A' + file_of(castling_rook_square(WHITE_OO))) : 'K');
    if (can_castle(WHITE_OOO))
        ss << (chess960 ? char('A' + file_of(castling_rook_square(WHITE_OOO))) : 'Q');
    if (can_castle(BLACK_OO))
        ss << (chess960 ? char('a' + file_of(castling_rook_square(BLACK_OO))) : 'k');
    if (can_castle(BLACK_OOO))
        ss << (chess960 ? char('a' + file_of(castling_rook_square(BLACK_OOO))) : 'q');

    if (!can_castle(WHITE) && !can_castle(BLACK)) ss << '-';

    ss << (ep_square() == SQ_NONE ? " - " : " " + UCI::square(ep_square()) + " ") << st->rule50
       << " " << 1 + (gamePly - (sideToMove == BLACK)) / 2;

    return ss.str();
}

void Position::flip() {
    std::string f, token;
    std::stringstream ss(fen());

    for (Rank r = RANK_8; r >= RANK_1; --r) {
        std::getline(ss, token, r > RANK_1 ? '/' : ' ');
        f.insert(0, token + (f.empty() ? " " : "/"));
    }

    ss >> token;
    f += (token == "w" ? "B " : "W ");

    ss >> token;
    f += token;
    f += " ";

    std::transform(f.begin(), f.end(), f.begin(),
                   [](char c) { return char(islower(c) ? toupper(c) : tolower(c)); });

    ss >> token;
    f += (token == "-" ? token : token.replace(1, 1, token[1] == '3' ? "6" : "3"));

    std::getline(ss, token);
    f += token;

    set_unchecked(f, is_chess960(), st, this_thread());

    ENGINE_CHECK(pos_is_ok());
}

bool Position::pos_is_ok() const {
    ENGINE_CHECK_MSG(sideToMove == WHITE || sideToMove == BLACK, "pos_is_ok: Default");
    ENGINE_CHECK_MSG(piece_on(square<KING>(WHITE)) == W_KING, "pos_is_ok: Default");
    ENGINE_CHECK_MSG(piece_on(square<KING>(BLACK)) == B_KING, "pos_is_ok: Default");
    ENGINE_CHECK_MSG(ep_square() == SQ_NONE || relative_rank(sideToMove, ep_square()) == RANK_6,
                     "pos_is_ok: Default");
    return true;
}

std::ostream& operator<<(std::ostream& os, const Position& pos) {
    os << "\n +---+---+---+---+---+---+---+---+\n";

    for (Rank r = RANK_8; r >= RANK_1; --r) {
        for (File f = FILE_A; f <= FILE_H; ++f)
            os << " | " << PieceLetters[pos.piece_on(make_square(f, r))];

        os << " |\n +---+---+---+---+---+---+---+---+\n";
    }

    os << "\nFen: " << pos.fen() << "\nKey: " << std::hex << std::uppercase << std::setfill('0')
       << std::setw(16) << pos.key() << std::setfill(' ') << std::dec << "\nCheckers: ";

    for (Bitboard b = pos.checkers(); b;) os << UCI::square(pop_lsb(&b)) << " ";

    if (int(Tablebases::MaxCardinality) >= popcount(pos.pieces()) &&
        !pos.can_castle(ANY_CASTLING)) {
        static const char* const outcome[] = {"Loss", "Blessed loss", "Draw", "Cursed win", "Win"};
        static const char* const probe[] = {"Probed opponent side", "Failed", "Success",
                                            "Best move zeroes DTZ"};
        auto outcomeText = [&](int v) { return v >= -2 && v <= 2 ? outcome[v + 2] : "None"; };
        auto probeText = [&](int v) { return v >= -1 && v <= 2 ? probe[v + 1] : "None"; };

        StateInfo st;
        Position p;
        p.set(pos.fen(), pos.is_chess960(), &st, pos.this_thread());
        Tablebases::ProbeState s1, s2;
        const Tablebases::WDLScore wdl = Tablebases::probe_wdl(p, &s1);
        const int dtz = Tablebases::probe_dtz(p, &s2);
        os << "\nTablebases WDL: " << std::setw(4) << outcomeText(wdl) << " (" << probeText(s1)
           << ")"
           << "\nTablebases DTZ: " << std::setw(4) << dtz << " (" << probeText(s2) << ")";
    }

    return os;
}

// Specialised endgame knowledge: evaluators that give the whole value of a
// known material configuration, or a scale factor for its endgame score, and
// the per-thread registry that finds them by material key. Evaluators are
// immutable after construction, so any thread may call them.
#pragma once

#include <map>
#include <memory>
#include <type_traits>
#include <utility>

#include "types.h"

class Position;

enum EndgameCode {
    EVALUATION_FUNCTIONS,
    KNNK,       // two knights against a bare king
    LONE_KING,  // at least a rook's worth of material against a bare king
    KBNK,
    KPK,
    KRKP,
    KRKB,
    KRKN,
    KQKP,
    KQKR,

    SCALING_FUNCTIONS,
    BISHOP_PAWNS,         // a bishop and pawns against anything
    QUEEN_VS_ROOK_PAWNS,  // a lone queen against a rook and pawns
    KRPKR,
    KRPKB,
    KRPPKRP,
    PAWNS_VS_KING,  // two or more pawns against a bare king
    KBPKB,
    KBPPKB,
    KBPKN,
    KNPK,
    KNPKB,
    PAWN_VS_PAWN  // one pawn each and no pieces
};

// c has exactly npm of non-pawn material and pawnCount pawns; the evaluators
// check their material with it.
bool verify_material(const Position& pos, Color c, Value npm, int pawnCount);

// sq in the frame where the strong side is White and its only pawn stands on
// files a to d, so that one table or rule serves every orientation.
Square normalize(const Position& pos, Color strongSide, Square sq);

template <EndgameCode E>
using EndgameResult = std::conditional_t<(E < SCALING_FUNCTIONS), Value, ScaleFactor>;

// One evaluator, bound to the side that is trying to win.
template <typename T>
struct EndgameBase {
    explicit EndgameBase(Color c) : strongSide(c), weakSide(~c) {}
    virtual ~EndgameBase() = default;
    virtual T operator()(const Position& pos) const = 0;

    const Color strongSide, weakSide;
};

template <EndgameCode E, typename T = EndgameResult<E>>
struct Endgame : public EndgameBase<T> {
    explicit Endgame(Color c) : EndgameBase<T>(c) {}
    T operator()(const Position& pos) const override;
};

// Every evaluator is one of these; each is defined once, beside its siblings.
template <>
Value Endgame<KNNK>::operator()(const Position& pos) const;
template <>
Value Endgame<LONE_KING>::operator()(const Position& pos) const;
template <>
Value Endgame<KBNK>::operator()(const Position& pos) const;
template <>
Value Endgame<KPK>::operator()(const Position& pos) const;
template <>
Value Endgame<KRKP>::operator()(const Position& pos) const;
template <>
Value Endgame<KRKB>::operator()(const Position& pos) const;
template <>
Value Endgame<KRKN>::operator()(const Position& pos) const;
template <>
Value Endgame<KQKP>::operator()(const Position& pos) const;
template <>
Value Endgame<KQKR>::operator()(const Position& pos) const;
template <>
ScaleFactor Endgame<BISHOP_PAWNS>::operator()(const Position& pos) const;
template <>
ScaleFactor Endgame<QUEEN_VS_ROOK_PAWNS>::operator()(const Position& pos) const;
template <>
ScaleFactor Endgame<KRPKR>::operator()(const Position& pos) const;
template <>
ScaleFactor Endgame<KRPKB>::operator()(const Position& pos) const;
template <>
ScaleFactor Endgame<KRPPKRP>::operator()(const Position& pos) const;
template <>
ScaleFactor Endgame<PAWNS_VS_KING>::operator()(const Position& pos) const;
template <>
ScaleFactor Endgame<KBPKB>::operator()(const Position& pos) const;
template <>
ScaleFactor Endgame<KBPPKB>::operator()(const Position& pos) const;
template <>
ScaleFactor Endgame<KBPKN>::operator()(const Position& pos) const;
template <>
ScaleFactor Endgame<KNPK>::operator()(const Position& pos) const;
template <>
ScaleFactor Endgame<KNPKB>::operator()(const Position& pos) const;
template <>
ScaleFactor Endgame<PAWN_VS_PAWN>::operator()(const Position& pos) const;

// Material key to evaluator, one map per result type. Built in full when its
// thread is created and only read afterwards.
class Endgames {
  public:
    Endgames();

    template <typename T>
    const EndgameBase<T>* probe(Key key) const {
        const auto& m = map<T>();
        const auto it = m.find(key);
        return it != m.end() ? it->second.get() : nullptr;
    }

  private:
    template <typename T>
    using Map = std::map<Key, std::unique_ptr<EndgameBase<T>>>;

    template <typename T>
    Map<T>& map() {
        return std::get<std::is_same_v<T, ScaleFactor>>(maps);
    }
    template <typename T>
    const Map<T>& map() const {
        return std::get<std::is_same_v<T, ScaleFactor>>(maps);
    }

    template <EndgameCode E, typename T = EndgameResult<E>>
    void add(const char* code);

    std::pair<Map<Value>, Map<ScaleFactor>> maps;
};

// How a packet class names its fields once. A class lists its members in wire order in a static
// `fields()`; writing, reading and the smallest encoded size all walk that one list, so a
// class's reader can never disagree with its writer.
//
//     static constexpr auto fields() {
//         return wire::fields(&JoinResponsePacket::tableid, &JoinResponsePacket::seat,
//                             wire::byteEnum(&JoinResponsePacket::status),
//                             &JoinResponsePacket::code);
//     }
//
// A plain member is encoded by its type: bool, int8/16/32/64, std::string (uint16 length),
// std::vector (int32 count, then the elements) or another listed class (its fields inline). A
// member wrapped in byteEnum is an int held in memory and sent as one unsigned byte.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "wire/PacketInputStream.h"
#include "wire/PacketOutputStream.h"

namespace wire {

template <class Owner, class Member>
struct Field {
    Member Owner::*member;
};

template <class Owner>
struct ByteEnumField {
    int32_t Owner::*member;
};

template <class Owner>
constexpr ByteEnumField<Owner> byteEnum(int32_t Owner::*member) {
    return {member};
}

namespace detail {
template <class Owner, class Member>
constexpr Field<Owner, Member> asField(Member Owner::*member) {
    return {member};
}
template <class Owner>
constexpr ByteEnumField<Owner> asField(ByteEnumField<Owner> field) {
    return field;
}

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};
}  // namespace detail

template <class... Members>
constexpr auto fields(Members... members) {
    return std::tuple{detail::asField(members)...};
}

// A class whose fields are listed, usable as a packet or as a field of another packet.
template <class T>
concept Listed = requires {
    std::tuple_size<decltype(T::fields())>::value;
};

template <class T>
constexpr uint32_t minWireSize();

namespace detail {
template <class Owner, class Member>
constexpr uint32_t fieldMinSize(Field<Owner, Member>) {
    return minWireSize<Member>();
}
template <class Owner>
constexpr uint32_t fieldMinSize(ByteEnumField<Owner>) {
    return 1;
}
}  // namespace detail

// The fewest bytes an encoded T can take: what each element of an array needs at least.
template <class T>
constexpr uint32_t minWireSize() {
    if constexpr (Listed<T>) {
        return std::apply([](auto... f) { return (uint32_t{0} + ... + detail::fieldMinSize(f)); },
                          T::fields());
    } else if constexpr (std::is_same_v<T, std::string>) {
        return sizeof(uint16_t);
    } else if constexpr (detail::IsVector<T>::value) {
        return sizeof(int32_t);
    } else {
        static_assert(std::is_integral_v<T>, "no wire encoding for this member type");
        return sizeof(T);
    }
}

template <class T>
PacketOutputStream& operator<<(PacketOutputStream& out, const std::vector<T>& values) {
    out << static_cast<int32_t>(values.size());
    if constexpr (std::is_same_v<T, uint8_t>) {
        out.write(values.data(), static_cast<int>(values.size()));
    } else {
        for (const T& value : values) out << value;
    }
    return out;
}

// The count comes from the peer. The vector never reserves more elements than the bytes left
// could hold, so a count that lies fails at its first short element, with that element's own
// condition, instead of claiming memory for elements that are not there.
template <class T>
PacketInputStream& operator>>(PacketInputStream& in, std::vector<T>& values) {
    int32_t count = 0;
    in >> count;
    require(count >= 0, "length >= 0");
    values.clear();
    if constexpr (std::is_same_v<T, uint8_t>) {
        in.readBytes(values, static_cast<uint32_t>(count), "available() >= sizeof(T)");
    } else {
        static_assert(minWireSize<T>() > 0, "an array element takes at least one byte");
        const uint32_t fit = in.available() / minWireSize<T>();
        values.reserve(std::min(static_cast<uint32_t>(count), fit));
        for (int32_t i = 0; i < count; ++i) {
            values.emplace_back();
            in >> values.back();
        }
    }
    return in;
}

namespace detail {
template <class T, class Owner, class Member>
void writeField(PacketOutputStream& out, const T& object, Field<Owner, Member> field) {
    out << object.*field.member;
}
template <class T, class Owner>
void writeField(PacketOutputStream& out, const T& object, ByteEnumField<Owner> field) {
    out << static_cast<uint8_t>(object.*field.member & 0xFF);
}
template <class T, class Owner, class Member>
void readField(PacketInputStream& in, T& object, Field<Owner, Member> field) {
    in >> object.*field.member;
}
template <class T, class Owner>
void readField(PacketInputStream& in, T& object, ByteEnumField<Owner> field) {
    uint8_t raw = 0;
    in >> raw;
    object.*field.member = raw;
}
}  // namespace detail

// The writer of every listed class: its fields in order, then the length word brought up to
// date, so a frame is complete whichever writer ran last.
template <Listed T>
PacketOutputStream& operator<<(PacketOutputStream& out, const T& object) {
    std::apply([&](auto... f) { (detail::writeField(out, object, f), ...); }, T::fields());
    out.finish();
    return out;
}

template <Listed T>
PacketInputStream& operator>>(PacketInputStream& in, T& object) {
    std::apply([&](auto... f) { (detail::readField(in, object, f), ...); }, T::fields());
    return in;
}

}  // namespace wire

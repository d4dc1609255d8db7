#pragma once

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// How a field type is stored: its kind and its type name in type trees. Records name
// themselves with a static GetTypeString and store their fields through Transfer.
namespace serialize {

template <class T>
struct IsString : std::false_type {};
template <class Traits, class Allocator>
struct IsString<std::basic_string<char, Traits, Allocator> > : std::true_type {};

// Containers stored as a count and their elements, filled by appending.
template <class T>
struct IsSequence : std::false_type {};
template <class T, class A>
struct IsSequence<std::vector<T, A> > : std::true_type {};
template <class T>
struct IsSequence<dynamic_array<T> > : std::true_type {};
template <class T, class A>
struct IsSequence<std::list<T, A> > : std::true_type {};

// Sequences that can be sized first and filled in place.
template <class T>
struct IsIndexedSequence : std::false_type {};
template <class T, class A>
struct IsIndexedSequence<std::vector<T, A> > : std::true_type {};
template <class T>
struct IsIndexedSequence<dynamic_array<T> > : std::true_type {};

// Containers filled by inserting.
template <class T>
struct IsAssociative : std::false_type {};
template <class K, class V, class C, class A>
struct IsAssociative<std::map<K, V, C, A> > : std::true_type {};
template <class K, class V, class C, class A>
struct IsAssociative<std::multimap<K, V, C, A> > : std::true_type {};
template <class K, class C, class A>
struct IsAssociative<std::set<K, C, A> > : std::true_type {};
template <class K, class C, class A>
struct IsAssociative<std::multiset<K, C, A> > : std::true_type {};

template <class T>
struct IsPair : std::false_type {};
template <class A, class B>
struct IsPair<std::pair<A, B> > : std::true_type {};

template <class T>
struct IsPPtr : std::false_type {};
template <class T>
struct IsPPtr<PPtr<T> > : std::true_type {
    typedef T Target;
};
// The one-word cached reference is stored as the reference it stands for.
template <class T>
struct IsPPtr<CachedObjectRef<T> > : std::true_type {
    typedef T Target;
};

template <class T>
constexpr bool kIsBasic = std::is_arithmetic<T>::value;

// Byte runs whose stored form equals their memory form.
template <class T>
struct IsByteSequence : std::false_type {};
template <class A>
struct IsByteSequence<std::vector<uint8_t, A> > : std::true_type {};
template <>
struct IsByteSequence<dynamic_array<uint8_t> > : std::true_type {};

template <class T>
const char* BasicTypeName() {
    if constexpr (std::is_same<T, bool>::value) return "bool";
    else if constexpr (std::is_same<T, char>::value) return "char";
    else if constexpr (std::is_same<T, unsigned char>::value) return "UInt8";
    else if constexpr (std::is_same<T, signed char>::value) return "SInt8";
    else if constexpr (std::is_same<T, unsigned short>::value) return "UInt16";
    else if constexpr (std::is_same<T, short>::value) return "SInt16";
    else if constexpr (std::is_same<T, unsigned int>::value) return "UInt32";
    else if constexpr (std::is_same<T, int>::value) return "int";
    else if constexpr (std::is_same<T, float>::value) return "float";
    else if constexpr (std::is_same<T, double>::value) return "double";
    else if constexpr (std::is_integral<T>::value && sizeof(T) == 8) return std::is_signed<T>::value ? "SInt64" : "UInt64";
    else {
        static_assert(sizeof(T) == 0, "no stored form for this number type");
        return "";
    }
}

// "PPtr<" the class name ">", built once the class registry knows the name.
template <class T>
const char* PPtrTypeName() {
    static std::string cached;
    if (cached.empty()) {
        const char* className = Object::ClassIDToString(T::GetClassIDStatic());
        if (className == nullptr || className[0] == '\0') return "PPtr<Object>";
        cached = std::string("PPtr<") + className + ">";
    }
    return cached.c_str();
}

template <class T>
struct ContainerTypeName {
    static const char* Get() { return "vector"; }
};
template <class T, class A>
struct ContainerTypeName<std::list<T, A> > {
    static const char* Get() { return "list"; }
};
template <class K, class C, class A>
struct ContainerTypeName<std::set<K, C, A> > {
    static const char* Get() { return "set"; }
};
template <class K, class C, class A>
struct ContainerTypeName<std::multiset<K, C, A> > {
    static const char* Get() { return "set"; }
};
template <class K, class V, class C, class A>
struct ContainerTypeName<std::map<K, V, C, A> > {
    static const char* Get() { return "map"; }
};
template <class K, class V, class C, class A>
struct ContainerTypeName<std::multimap<K, V, C, A> > {
    static const char* Get() { return "map"; }
};

template <class T>
const char* TypeNameOf() {
    if constexpr (kIsBasic<T>) return BasicTypeName<T>();
    else if constexpr (IsString<T>::value) return "string";
    else if constexpr (IsPPtr<T>::value) return PPtrTypeName<typename IsPPtr<T>::Target>();
    else if constexpr (IsSequence<T>::value || IsAssociative<T>::value) return ContainerTypeName<T>::Get();
    else if constexpr (IsPair<T>::value) return "pair";
    else return T::GetTypeString();
}

// The element a container is read into: map keys are not const while being read.
template <class T>
struct ReadableElement {
    typedef typename T::value_type Type;
};
template <class K, class V, class C, class A>
struct ReadableElement<std::map<K, V, C, A> > {
    typedef std::pair<K, V> Type;
};
template <class K, class V, class C, class A>
struct ReadableElement<std::multimap<K, V, C, A> > {
    typedef std::pair<K, V> Type;
};

// The fewest stored bytes one element can take, for checking counts read from files.
template <class T>
size_t MinimumStoredSize() {
    if constexpr (kIsBasic<T>) return sizeof(T);
    else if constexpr (IsString<T>::value || IsSequence<T>::value || IsAssociative<T>::value) return 4;
    else if constexpr (IsPPtr<T>::value) return 8;
    else if constexpr (IsPair<T>::value)
        return MinimumStoredSize<std::remove_const_t<typename T::first_type> >() +
               MinimumStoredSize<typename T::second_type>();
    else return 1;
}

// Sizes a container that is about to be read; false, with the container emptied, when
// the memory cannot be had.
template <class Container>
bool ResizeForReading(Container& container, size_t count) {
    if constexpr (std::is_same<Container, dynamic_array<typename Container::value_type> >::value) {
        if (!container.resize_initialized(count)) {
            container.clear_dealloc();
            return false;
        }
    } else {
        container.resize(count);
    }
    return true;
}

template <class Container>
void AppendElement(Container& container, typename ReadableElement<Container>::Type&& element) {
    if constexpr (IsAssociative<Container>::value) container.insert(container.end(), std::move(element));
    else container.push_back(std::move(element));
}

}  // namespace serialize

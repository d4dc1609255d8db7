#pragma once

#include "Runtime/Allocator/MemoryManager.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

// A growable array that carries its memory label and can borrow memory it does not own.
// Elements are moved bytewise when the storage grows and are never destroyed one by one,
// so they must be plain data.
template <class T>
class dynamic_array {
    static_assert(std::is_trivially_destructible<T>::value, "dynamic_array holds plain data");

public:
    typedef T value_type;
    typedef T* iterator;
    typedef const T* const_iterator;
    typedef size_t size_type;

    explicit dynamic_array(MemoryLabel label = kMemDynamicArray)
        : m_Data(nullptr), m_Label(label), m_Size(0), m_Capacity(0) {}
    dynamic_array(size_t count, const T& value, MemoryLabel label = kMemDynamicArray) : dynamic_array(label) {
        if (!resize_initialized(count, value)) {
            AbortOnOutOfMemory();
        }
    }
    dynamic_array(const dynamic_array& other) : dynamic_array(other.m_Label) { CopyFrom(other); }
    dynamic_array(dynamic_array&& other) noexcept
        : m_Data(other.m_Data), m_Label(other.m_Label), m_Size(other.m_Size), m_Capacity(other.m_Capacity) {
        other.m_Data = nullptr;
        other.m_Size = 0;
        other.m_Capacity = 0;
    }
    ~dynamic_array() { ReleaseStorage(); }

    dynamic_array& operator=(const dynamic_array& other) {
        if (this != &other) {
            CopyFrom(other);
        }
        return *this;
    }
    dynamic_array& operator=(dynamic_array&& other) noexcept {
        if (this != &other) {
            swap(other);
            other.clear_dealloc();
        }
        return *this;
    }

    T* data() { return m_Data; }
    const T* data() const { return m_Data; }
    size_t size() const { return m_Size; }
    size_t capacity() const { return m_Capacity & ~kBorrowedBit; }
    bool empty() const { return m_Size == 0; }
    bool owns_data() const { return (m_Capacity & kBorrowedBit) == 0; }
    MemoryLabel label() const { return m_Label; }

    T& operator[](size_t index) { return m_Data[index]; }
    const T& operator[](size_t index) const { return m_Data[index]; }
    T& front() { return m_Data[0]; }
    const T& front() const { return m_Data[0]; }
    T& back() { return m_Data[m_Size - 1]; }
    const T& back() const { return m_Data[m_Size - 1]; }
    iterator begin() { return m_Data; }
    iterator end() { return m_Data + m_Size; }
    const_iterator begin() const { return m_Data; }
    const_iterator end() const { return m_Data + m_Size; }

    void clear() { m_Size = 0; }
    // Frees owned storage and leaves the array empty with no storage.
    void clear_dealloc() {
        ReleaseStorage();
        m_Data = nullptr;
        m_Size = 0;
        m_Capacity = 0;
    }

    // Grows the storage to exactly count elements. On failure (reported by the memory
    // manager) the array keeps its storage and answers false.
    bool reserve(size_t count);
    // Sets the size; growing takes twice the capacity when asked and that suffices. On
    // failure the array is unchanged.
    bool resize_uninitialized(size_t count, bool doubleOnGrow = false);
    bool resize_initialized(size_t count, const T& value = T(), bool doubleOnGrow = false);
    // Copies [first, last) into the array, which then holds exactly those elements.
    bool assign(const T* first, const T* last);
    // Borrows [first, last): the array uses that memory until it grows, and never frees it.
    void assign_external(T* first, T* last);

    T& push_back(const T& value);
    template <class... Arguments>
    T& emplace_back(Arguments&&... arguments);
    void pop_back() { --m_Size; }
    iterator insert(iterator position, const T& value);
    iterator erase(iterator position) { return erase(position, position + 1); }
    iterator erase(iterator first, iterator last);
    void swap(dynamic_array& other) noexcept {
        std::swap(m_Data, other.m_Data);
        std::swap(m_Label, other.m_Label);
        std::swap(m_Size, other.m_Size);
        std::swap(m_Capacity, other.m_Capacity);
    }

private:
    static constexpr size_t kBorrowedBit = size_t(1) << (sizeof(size_t) * 8 - 1);
    static constexpr int kAlignment = alignof(T) > 16 ? static_cast<int>(alignof(T)) : 16;

    static size_t ByteCount(size_t count) {
        // A count that cannot be represented asks for more than any allocator gives.
        return count > (SIZE_MAX >> 1) / sizeof(T) ? SIZE_MAX : count * sizeof(T);
    }
    // Room for one element more, twice the capacity when growing.
    void GrowForOneMore() {
        if (m_Size + 1 > capacity() && !reserve(capacity() == 0 ? 1 : 2 * capacity())) {
            AbortOnOutOfMemory();
        }
    }
    void ReleaseStorage() {
        if (m_Data && owns_data()) {
            FreeMemory(m_Data, m_Label);
        }
    }
    void CopyFrom(const dynamic_array& other) {
        if (!resize_uninitialized(other.m_Size)) {
            AbortOnOutOfMemory();
        }
        if (m_Size != 0) {
            std::memcpy(static_cast<void*>(m_Data), other.m_Data, m_Size * sizeof(T));
        }
    }

    T* m_Data;
    MemoryLabel m_Label;
    size_t m_Size;
    // The top bit set means the storage is borrowed.
    size_t m_Capacity;
};

template <class T>
bool dynamic_array<T>::reserve(size_t count) {
    if (count <= capacity()) {
        return true;
    }
    void* storage;
    if (!owns_data()) {
        storage = AllocateMemory(ByteCount(count), kAlignment, m_Label, kAllocateOptionNone, __FILE__, __LINE__);
        if (storage && m_Size != 0) {
            std::memcpy(storage, static_cast<const void*>(m_Data), m_Size * sizeof(T));
        }
    } else {
        storage = ReallocateMemory(m_Data, ByteCount(count), kAlignment, m_Label, kAllocateOptionNone, __FILE__,
                                   __LINE__);
    }
    if (!storage) {
        return false;
    }
    m_Data = static_cast<T*>(storage);
    m_Capacity = count;
    return true;
}

template <class T>
bool dynamic_array<T>::resize_uninitialized(size_t count, bool doubleOnGrow) {
    if (count > capacity()) {
        size_t doubled = 2 * capacity();
        if (!reserve(doubleOnGrow && count < doubled ? doubled : count)) {
            return false;
        }
    }
    m_Size = count;
    return true;
}

template <class T>
bool dynamic_array<T>::resize_initialized(size_t count, const T& value, bool doubleOnGrow) {
    T fill(value);
    size_t oldSize = m_Size;
    if (!resize_uninitialized(count, doubleOnGrow)) {
        return false;
    }
    for (size_t index = oldSize; index < count; ++index) {
        new (m_Data + index) T(fill);
    }
    return true;
}

template <class T>
bool dynamic_array<T>::assign(const T* first, const T* last) {
    size_t count = static_cast<size_t>(last - first);
    if (!resize_uninitialized(count)) {
        return false;
    }
    if (count != 0) {
        std::memmove(static_cast<void*>(m_Data), first, count * sizeof(T));
    }
    return true;
}

template <class T>
void dynamic_array<T>::assign_external(T* first, T* last) {
    ReleaseStorage();
    m_Data = first;
    m_Size = static_cast<size_t>(last - first);
    m_Capacity = m_Size | kBorrowedBit;
}

template <class T>
T& dynamic_array<T>::push_back(const T& value) {
    // The value may live in this array's storage, which growing moves.
    T copy(value);
    GrowForOneMore();
    return *new (m_Data + m_Size++) T(copy);
}

template <class T>
template <class... Arguments>
T& dynamic_array<T>::emplace_back(Arguments&&... arguments) {
    T value(std::forward<Arguments>(arguments)...);
    GrowForOneMore();
    return *new (m_Data + m_Size++) T(value);
}

template <class T>
typename dynamic_array<T>::iterator dynamic_array<T>::insert(iterator position, const T& value) {
    size_t index = static_cast<size_t>(position - m_Data);
    T copy(value);
    GrowForOneMore();
    if (index != m_Size) {
        std::memmove(static_cast<void*>(m_Data + index + 1), m_Data + index, (m_Size - index) * sizeof(T));
    }
    ++m_Size;
    return new (m_Data + index) T(copy);
}

template <class T>
typename dynamic_array<T>::iterator dynamic_array<T>::erase(iterator first, iterator last) {
    size_t index = static_cast<size_t>(first - m_Data);
    size_t count = static_cast<size_t>(last - first);
    size_t after = m_Size - index - count;
    if (after != 0) {
        std::memmove(static_cast<void*>(first), last, after * sizeof(T));
    }
    m_Size -= count;
    return first;
}

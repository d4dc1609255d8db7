#pragma once

#include "Grid.h"

#include "Utilities/Assert.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <type_traits>

namespace Cascadoria {

// A dense grid of T, one element per cell, row after row: cell (x, y) is element
// x + y * columns. One flat allocation, so an element costs a multiply and an add.
template <typename T>
class IndexGrid {
public:
    IndexGrid(int xNumDiv, int yNumDiv) : mXNumDiv(0), mYNumDiv(0), mCells(nullptr) { _allocate(xNumDiv, yNumDiv); }
    ~IndexGrid() { _release(); }

    IndexGrid(const IndexGrid&) = delete;
    IndexGrid& operator=(const IndexGrid&) = delete;

    // Former contents are not kept: every element is fresh.
    void resize(int xNumDiv, int yNumDiv) {
        _release();
        _allocate(xNumDiv, yNumDiv);
    }

    int getXNumDiv() const { return mXNumDiv; }
    int getYNumDiv() const { return mYNumDiv; }
    int getNumCells() const { return mXNumDiv * mYNumDiv; }

    // Unchecked, so that callers can compute indices of cells they test themselves.
    int getIndexForGridCell(const GridCell& gridCell) const { return gridCell.xDiv + gridCell.yDiv * mXNumDiv; }

    T& getValueForGridCell(const GridCell& gridCell) {
        _checkCell(gridCell);
        return mCells[getIndexForGridCell(gridCell)];
    }
    const T& getValueForGridCell(const GridCell& gridCell) const {
        _checkCell(gridCell);
        return mCells[getIndexForGridCell(gridCell)];
    }
    void setValueForGridCell(const GridCell& gridCell, const T& value) {
        _checkCell(gridCell);
        mCells[getIndexForGridCell(gridCell)] = value;
    }

    T& getValueForIndex(unsigned int i) {
        _checkIndex(i);
        return mCells[i];
    }
    const T& getValueForIndex(unsigned int i) const {
        _checkIndex(i);
        return mCells[i];
    }
    void setValueForIndex(unsigned int i, const T& value) {
        _checkIndex(i);
        mCells[i] = value;
    }

    // Every element in index order, getNumCells() of them.
    const T* data() const { return mCells; }
    // Every element from `values`, getNumCells() of them in index order: one copy in place
    // of a checked store per cell.
    void assign(const T* values) { std::copy(values, values + getNumCells(), mCells); }

    // For plain-number grids only: zeroing the bytes of anything else would break it.
    void setGridMemoryToZero() {
        static_assert(std::is_trivially_copyable<T>::value, "only plain elements can be zeroed byte by byte");
        std::memset(static_cast<void*>(mCells), 0, sizeof(T) * static_cast<size_t>(getNumCells()));
    }

private:
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "elements need no extra alignment");

    // A negative coordinate is as far outside the grid as one past the last.
    void _checkCell(const GridCell& gridCell) const {
        VORLANE_ASSERT(0 <= gridCell.xDiv && gridCell.xDiv < mXNumDiv);
        VORLANE_ASSERT(0 <= gridCell.yDiv && gridCell.yDiv < mYNumDiv);
    }
    void _checkIndex(unsigned int i) const { VORLANE_ASSERT(i < static_cast<unsigned int>(mXNumDiv * mYNumDiv)); }

    // Every element starts as zero bytes and is then default-constructed, so that records
    // whose constructors set only some fields hold zero in the rest.
    void _allocate(int xNumDiv, int yNumDiv) {
        VORLANE_ASSERT(xNumDiv >= 0 && yNumDiv >= 0);
        const size_t count = static_cast<size_t>(xNumDiv) * static_cast<size_t>(yNumDiv);
        mCells = static_cast<T*>(::operator new(sizeof(T) * count));
        // Value-initialised: a record without a constructor of its own starts all zero. Bytes
        // zeroed before a constructor runs are not kept (the object's life starts with it).
        for (size_t i = 0; i < count; ++i) {
            new (&mCells[i]) T();
        }
        mXNumDiv = xNumDiv;
        mYNumDiv = yNumDiv;
    }

    void _release() {
        const size_t count = static_cast<size_t>(getNumCells());
        for (size_t i = 0; i < count; ++i) {
            mCells[i].~T();
        }
        ::operator delete(static_cast<void*>(mCells));
        mCells = nullptr;
        mXNumDiv = 0;
        mYNumDiv = 0;
    }

    int mXNumDiv;
    int mYNumDiv;
    T* mCells;
};

}  // namespace Cascadoria

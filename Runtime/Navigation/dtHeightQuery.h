#pragma once

#include "Runtime/Navigation/NavStatus.h"

#include <cstdint>

class NavQuery;
typedef uint32_t PolygonRef;

// The replaceable height lookup of ground polygons. The base answers from the query's
// detail meshes.
class dtHeightQuery {
public:
    explicit dtHeightQuery(const NavQuery* query = nullptr) : m_Query(query) {}
    virtual ~dtHeightQuery();

    virtual NavStatus GetHeight(PolygonRef ref, const float* pos, float* height) const;

    const NavQuery* GetQuery() const { return m_Query; }
    void SetQuery(const NavQuery* query) { m_Query = query; }

protected:
    const NavQuery* m_Query;
};

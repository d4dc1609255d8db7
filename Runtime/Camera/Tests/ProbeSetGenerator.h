#pragma once

#include "Runtime/Camera/LightProbes.h"

#include <utility>
#include <vector>

// One tetrahedron (cell 0) with an outer cell beyond each face (cell 1 + the vertex the
// face lies opposite), its matrices computed here as a baking tool would.
struct ProbeSet {
    std::vector<Vector3f> positions = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 2}};
    std::vector<ProbeCoefficients> coefficients;
    std::vector<Tetrahedron> cells;
    std::vector<Vector3f> rays;

    ProbeSet() {
        for (int probe = 0; probe < 4; ++probe) {
            ProbeCoefficients c;
            for (int i = 0; i < 27; ++i) c.sh[i] = static_cast<float>(probe * 100 + i);
            coefficients.push_back(c);
        }
        const Vector3f centre = (positions[0] + positions[1] + positions[2] + positions[3]) * 0.25f;
        for (const Vector3f& p : positions) rays.push_back(Normalize(p - centre));
        cells.push_back(InnerCell());
        for (int k = 0; k < 4; ++k) cells.push_back(OuterCell(k));
    }

    Tetrahedron InnerCell() const {
        Tetrahedron cell;
        for (int k = 0; k < 4; ++k) {
            cell.indices[k] = k;
            cell.neighbors[k] = 1 + k;
        }
        const Vector3f& p3 = positions[3];
        const Vector3f columns[3] = {positions[0] - p3, positions[1] - p3, positions[2] - p3};
        // The inverse of the matrix with these columns: rows are the cross products over the determinant.
        const float determinant = Dot(columns[0], Cross(columns[1], columns[2]));
        const Vector3f rows[3] = {Cross(columns[1], columns[2]) / determinant,
                                  Cross(columns[2], columns[0]) / determinant,
                                  Cross(columns[0], columns[1]) / determinant};
        for (int row = 0; row < 3; ++row) {
            cell.matrix.Get(row, 0) = rows[row].x;
            cell.matrix.Get(row, 1) = rows[row].y;
            cell.matrix.Get(row, 2) = rows[row].z;
            cell.matrix.Get(row, 3) = 0.0f;
        }
        return cell;
    }

    // The face opposite vertex k, ordered so that (P2 - P0) x (P1 - P0) points outwards, and
    // the monic cubic in t whose root moves the face along its rays through a position.
    Tetrahedron OuterCell(int k) const {
        int face[3];
        int n = 0;
        for (int i = 0; i < 4; ++i) {
            if (i != k) face[n++] = i;
        }
        const Vector3f& a = positions[static_cast<size_t>(face[0])];
        if (Dot(positions[static_cast<size_t>(k)] - a,
                Cross(positions[static_cast<size_t>(face[2])] - a, positions[static_cast<size_t>(face[1])] - a)) > 0) {
            std::swap(face[1], face[2]);
        }
        Tetrahedron cell;
        for (int j = 0; j < 3; ++j) {
            cell.indices[j] = face[j];
            cell.neighbors[j] = 1 + face[j];
        }
        cell.indices[3] = -1;
        cell.neighbors[3] = 0;
        const Vector3f& p0 = positions[static_cast<size_t>(face[0])];
        const Vector3f& r0 = rays[static_cast<size_t>(face[0])];
        const Vector3f a1 = positions[static_cast<size_t>(face[1])] - p0;
        const Vector3f b1 = rays[static_cast<size_t>(face[1])] - r0;
        const Vector3f a2 = positions[static_cast<size_t>(face[2])] - p0;
        const Vector3f b2 = rays[static_cast<size_t>(face[2])] - r0;
        const Vector3f q0 = Cross(a1, a2);
        const Vector3f q1 = Cross(a1, b2) + Cross(b1, a2);
        const Vector3f q2 = Cross(b1, b2);
        const float cubic = -Dot(q2, r0);
        const Vector3f normals[3] = {q2, q1, q0};
        const float offsets[3] = {-Dot(q2, p0) - Dot(q1, r0), -Dot(q1, p0) - Dot(q0, r0), -Dot(q0, p0)};
        for (int row = 0; row < 3; ++row) {
            cell.matrix.Get(row, 0) = normals[row].x / cubic;
            cell.matrix.Get(row, 1) = normals[row].y / cubic;
            cell.matrix.Get(row, 2) = normals[row].z / cubic;
            cell.matrix.Get(row, 3) = offsets[row] / cubic;
        }
        return cell;
    }

    void Apply(LightProbes& probes) const { probes.SetData(positions, coefficients, cells, rays); }
};

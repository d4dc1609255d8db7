/*
 * Converts vectors, 3x3 matrices and poses between the Nx types and Bullet's, element by element
 * with no change of unit or axis; the pose overloads build on the others.
 */
#pragma once

#include "External/physicskit/NxFoundation.h"

#include <btBulletDynamicsCommon.h>

inline btVector3 ToBullet(const NxVec3& v) { return btVector3(v.x, v.y, v.z); }
inline NxVec3 FromBullet(const btVector3& v) { return NxVec3(v.x(), v.y(), v.z()); }

inline btMatrix3x3 ToBullet(const NxMat33& m) {
    /* Bullet's constructor takes its nine values row by row, so m.m[i][j] lands in row i, column
       j. */
    return btMatrix3x3(m.m[0][0], m.m[0][1], m.m[0][2], m.m[1][0], m.m[1][1], m.m[1][2], m.m[2][0], m.m[2][1],
                       m.m[2][2]);
}

inline NxMat33 FromBullet(const btMatrix3x3& b) {
    NxMat33 m;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) m.m[i][j] = b[i][j];
    }
    return m;
}

inline btTransform ToBullet(const NxMat34& pose) { return btTransform(ToBullet(pose.M), ToBullet(pose.t)); }
inline NxMat34 FromBullet(const btTransform& t) { return NxMat34(FromBullet(t.getBasis()), FromBullet(t.getOrigin())); }

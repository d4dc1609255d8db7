#include "External/physicskit/Bullet/BulletJoints.h"

#include "External/physicskit/Bullet/BulletActor.h"
#include "External/physicskit/Bullet/BulletConversions.h"
#include "External/physicskit/Bullet/BulletPhysicsSDK.h"
#include "External/physicskit/Bullet/BulletScene.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <algorithm>
#include <cmath>

namespace {

const int kTwist = 3, kSwing1 = 4, kSwing2 = 5;
// The middle angle of Bullet's x-y-z decomposition must stay inside a quarter turn.
const btScalar kMiddleAxisLimit = SIMD_HALF_PI - 0.05f;

// A spring and damper as error reduction and constraint mixing over one solver step.
void SoftRow(btScalar spring, btScalar damper, btScalar timeStep, btScalar& erp, btScalar& cfm) {
    btScalar denominator = timeStep * spring + damper;
    erp = denominator > 0 ? timeStep * spring / denominator : 0;
    cfm = denominator > 0 ? 1 / (timeStep * denominator) : 0;
}

// An angle taken into (-pi, pi], so that a spring pulls the short way round to its target.
double Wrapped(double angle) {
    if (!std::isfinite(angle)) return angle;
    double wrapped = std::remainder(angle, 2 * M_PI);
    return wrapped <= -M_PI ? wrapped + 2 * M_PI : wrapped;
}

// The pivot's response in double: along an arm of 200 radii its turning outweighs its mass
// by 10^5, which a float's 24 bits leave too little of.
struct Vector3d {
    double v[3] = {0, 0, 0};
    static Vector3d Of(const btVector3& f) { return {{f.x(), f.y(), f.z()}}; }
    static Vector3d Of(const btScalar* f) { return {{f[0], f[1], f[2]}}; }
    btVector3 Bullet() const { return btVector3(btScalar(v[0]), btScalar(v[1]), btScalar(v[2])); }
    double Dot(const Vector3d& o) const { return v[0] * o.v[0] + v[1] * o.v[1] + v[2] * o.v[2]; }
    Vector3d operator-(const Vector3d& o) const { return {{v[0] - o.v[0], v[1] - o.v[1], v[2] - o.v[2]}}; }
    Vector3d operator+(const Vector3d& o) const { return {{v[0] + o.v[0], v[1] + o.v[1], v[2] + o.v[2]}}; }
    Vector3d operator*(double s) const { return {{v[0] * s, v[1] * s, v[2] * s}}; }
};

struct Matrix3d {
    double m[3][3] = {};
    static Matrix3d Of(const btMatrix3x3& f) {
        Matrix3d d;
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) d.m[i][j] = f[i][j];
        }
        return d;
    }
    static Matrix3d Cross(const btVector3& f) {
        double x = f.x(), y = f.y(), z = f.z();
        return {{{0, -z, y}, {z, 0, -x}, {-y, x, 0}}};
    }
    Matrix3d Transposed() const {
        Matrix3d t;
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) t.m[i][j] = m[j][i];
        }
        return t;
    }
    Matrix3d operator*(const Matrix3d& o) const {
        Matrix3d p;
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                for (int k = 0; k < 3; ++k) p.m[i][j] += m[i][k] * o.m[k][j];
            }
        }
        return p;
    }
    Matrix3d operator+(const Matrix3d& o) const {
        Matrix3d p;
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) p.m[i][j] = m[i][j] + o.m[i][j];
        }
        return p;
    }
    Vector3d operator*(const Vector3d& x) const {
        Vector3d y;
        for (int i = 0; i < 3; ++i) y.v[i] = m[i][0] * x.v[0] + m[i][1] * x.v[1] + m[i][2] * x.v[2];
        return y;
    }
};

// Bullet's six-degree constraint with two changes. Soft limits take their error reduction and
// mixing from the substep they are solved in. And the rows are laid out so that the solver's
// passes do not undo each other where some linear motions are locked: the pivot rows are made
// independent in the pivot's response to an impulse (a body turned about a pivot off its centre
// otherwise couples rows along skew directions almost wholly, and the pivot drifts away), and
// every other row gains the pivot rows' share that makes it leave the pivot's velocity along
// them alone, so that an angular row acts as a torque about the pivot. On the held pivot every
// row's value is the same; without this a limit on a pendulum gave way like a weak spring.
class SixDofConstraint : public btGeneric6DofSpring2Constraint {
public:
    SixDofConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA, const btTransform& frameB)
        : btGeneric6DofSpring2Constraint(a, b, frameA, frameB, RO_XYZ) {
        // An axis without mixing of its own takes the first row's, which a soft limit may have
        // laid out already: the pivot then gave way under a soft twist limit.
        for (int index = 0; index < 6; ++index) {
            setParam(BT_CONSTRAINT_STOP_CFM, 0, index);
            setParam(BT_CONSTRAINT_CFM, 0, index);
        }
    }

    void ReportTo(const BulletPhysicsSDK& sdk) { m_SDK = &sdk; }
    void SoftenLimit(int index, btScalar spring, btScalar damper) { m_Soft[index] = {spring, damper, true}; }
    // A spring about an angular axis towards the angle target, as a soft row of our own: Bullet's
    // spring row asks for a change of velocity as large as the spring's impulse and stops at that
    // impulse, so a weak spring on a swinging body did nothing and a stiff one pulled too weakly.
    void SpringAbout(int index, btScalar spring, btScalar damper, btScalar target, btScalar maxForce = SIMD_INFINITY) {
        btAssert(index >= kTwist);
        m_Spring[index - kTwist] = {spring, damper, target, maxForce, spring > 0 || damper > 0};
    }

    void getInfo1(btConstraintInfo1* info) override {
        btGeneric6DofSpring2Constraint::getInfo1(info);
        m_BulletRows = info->m_numConstraintRows;
        for (const AngularSpring& spring : m_Spring) info->m_numConstraintRows += spring.on ? 1 : 0;
        m_Rows = info->m_numConstraintRows;
    }

    void getInfo2(btConstraintInfo2* info) override {
        for (int index = 0; index < 6; ++index) {
            if (!m_Soft[index].on) continue;
            btScalar erp, cfm;
            SoftRow(m_Soft[index].spring, m_Soft[index].damper, 1 / info->fps, erp, cfm);
            setParam(BT_CONSTRAINT_STOP_ERP, erp, index);
            setParam(BT_CONSTRAINT_STOP_CFM, cfm, index);
        }
        btGeneric6DofSpring2Constraint::getInfo2(info);
        LayOutSprings(info);
        LayOutRowsAboutThePivot(info);
        SolveSoftRows(info);
        NormalizeRows(info);
    }

private:
    struct Soft {
        btScalar spring = 0, damper = 0;
        bool on = false;
    };
    struct AngularSpring {
        btScalar spring = 0, damper = 0, target = 0, maxForce = SIMD_INFINITY;
        bool on = false;
    };
    struct Row {
        btScalar *linearA, *linearB, *angularA, *angularB;
        static btVector3 Of(const btScalar* v) { return btVector3(v[0], v[1], v[2]); }
        bool Linear() const { return linearA[0] != 0 || linearA[1] != 0 || linearA[2] != 0; }
        void Set(const btVector3& linear, const btVector3& turnOfA, const btVector3& turnOfB) {
            for (int k = 0; k < 3; ++k) {
                linearA[k] = linear[k];
                linearB[k] = -linear[k];
                angularA[k] = turnOfA[k];
                angularB[k] = turnOfB[k];
            }
        }
        void Add(const btVector3& linear, const btVector3& turnOfA, const btVector3& turnOfB) {
            Set(Of(linearA) + linear, Of(angularA) + turnOfA, Of(angularB) + turnOfB);
        }
    };
    Row RowAt(btConstraintInfo2* info, int row) const {
        int at = row * info->rowskip;
        return {info->m_J1linearAxis + at, info->m_J2linearAxis + at, info->m_J1angularAxis + at,
                info->m_J2angularAxis + at};
    }

    // A locked linear motion: a linear row without bounds.
    bool Holds(btConstraintInfo2* info, int row) const {
        int at = row * info->rowskip;
        return RowAt(info, row).Linear() && info->m_lowerLimit[at] <= -SIMD_INFINITY &&
               info->m_upperLimit[at] >= SIMD_INFINITY;
    }

    void LayOutRowsAboutThePivot(btConstraintInfo2* info) {
        int heldRows[3], held = 0;
        for (int row = 0; row < m_Rows; ++row) {
            if (!Holds(info, row)) continue;
            if (held == 3) return;
            heldRows[held++] = row;
        }
        if (held == 0) return;
        const btRigidBody& a = getRigidBodyA();
        const btRigidBody& b = getRigidBodyB();
        btVector3 pivotA = getCalculatedTransformA().getOrigin(), pivotB = getCalculatedTransformB().getOrigin();
        btVector3 armA = pivotA - a.getCenterOfMassPosition(), armB = pivotB - b.getCenterOfMassPosition();
        Matrix3d crossA = Matrix3d::Cross(armA), crossB = Matrix3d::Cross(armB);
        Matrix3d turnA = crossA.Transposed() * Matrix3d::Of(a.getInvInertiaTensorWorld());
        Matrix3d turnB = crossB.Transposed() * Matrix3d::Of(b.getInvInertiaTensorWorld());
        // How the relative velocity of the two pivots answers an impulse there.
        Matrix3d response = turnA * crossA + turnB * crossB;
        double inverseMassA = a.getInvMass(), inverseMassB = b.getInvMass();
        for (int i = 0; i < 3; ++i) response.m[i][i] += inverseMassA + inverseMassB;
        // Each pivot direction (a unit axis of the frame) loses its parts that the earlier ones
        // answer (a Gram-Schmidt in the response), so that no pivot row's impulse moves the pivot
        // along another's. The response is never below the bodies' inverse masses, whatever the
        // turning adds; a direction that falls under half of that is lost to rounding.
        Vector3d directions[3], answers[3];
        double inverseMasses[3];
        for (int k = 0; k < held; ++k) {
            Vector3d direction = Vector3d::Of(RowAt(info, heldRows[k]).linearA);
            for (int j = 0; j < k; ++j) direction = direction - directions[j] * direction.Dot(answers[j]);
            Vector3d answer = response * direction;
            double inverseMass = direction.Dot(answer);
            double least = (inverseMassA + inverseMassB) * direction.Dot(direction);
            if (!(inverseMass > 0 && inverseMass >= least / 2)) {
                if (least > 0) ReportLayoutLost();
                return;
            }
            directions[k] = direction;
            answers[k] = answer * (1 / inverseMass);
            inverseMasses[k] = inverseMass;
        }
        btVector3 gap = pivotB - pivotA;
        for (int k = 0; k < held; ++k) {
            btVector3 direction = directions[k].Bullet();
            RowAt(info, heldRows[k]).Set(direction, armA.cross(direction), -armB.cross(direction));
            info->m_constraintError[heldRows[k] * info->rowskip] = info->fps * info->erp * gap.dot(direction);
        }
        if (m_Rows == held) return;
        // Every other row r becomes r + the pivot rows' share u that leaves the pivot's velocity
        // along them alone; it asks for the pivot rows' value of u too, so that on a held pivot
        // it asks what it asked before. An angular row's share is one product away.
        Matrix3d impulseForGap;  // the response's inverse on the held directions
        for (int k = 0; k < held; ++k) {
            for (int i = 0; i < 3; ++i) {
                for (int j = 0; j < 3; ++j) {
                    impulseForGap.m[i][j] += directions[k].v[i] * directions[k].v[j] / inverseMasses[k];
                }
            }
        }
        Matrix3d turnShare = impulseForGap * (turnA + turnB);
        for (int row = 0, next = 0; row < m_Rows; ++row) {
            if (next < held && heldRows[next] == row) {
                ++next;
                continue;
            }
            Row other = RowAt(info, row);
            Vector3d share;
            if (!other.Linear()) {
                share = turnShare * Vector3d::Of(other.angularA) * -1;
            } else {
                Vector3d moves = Vector3d::Of(other.linearA) * inverseMassA - Vector3d::Of(other.linearB) * inverseMassB +
                                 turnA * Vector3d::Of(other.angularA) - turnB * Vector3d::Of(other.angularB);
                share = impulseForGap * moves * -1;
            }
            btVector3 u = share.Bullet();
            other.Add(u, armA.cross(u), -armB.cross(u));
            info->m_constraintError[row * info->rowskip] += info->fps * info->erp * gap.dot(u);
        }
    }

    void ReportLayoutLost() {
        if (m_LayoutLostReported || !m_SDK) return;
        m_LayoutLostReported = true;
        BULLET_KIT_ERROR(*m_SDK, NXE_DB_WARNING,
                         "Joint: the pivot's directions are not independent; its rows are left as Bullet lays them out");
    }

    // What Bullet's solver divides a row's impulse by.
    btScalar InverseMassOf(const Row& row) const {
        const btRigidBody& a = getRigidBodyA();
        const btRigidBody& b = getRigidBodyB();
        btVector3 aA = Row::Of(row.angularA), aB = Row::Of(row.angularB);
        return Row::Of(row.linearA).length2() * a.getInvMass() + Row::Of(row.linearB).length2() * b.getInvMass() +
               aA.dot(a.getInvInertiaTensorWorld() * aA) + aB.dot(b.getInvInertiaTensorWorld() * aB);
    }

    // Every row scaled to an inverse mass of 1, with its target, bounds and mixing to match, so
    // that it asks and does the same. Bullet's solver takes a row whose inverse mass is below its
    // float epsilon as empty: an angular row on a 10 t bob 30 m from its pivot, after the pivot's
    // share, is 1 / (I + m L^2) = 1.1e-7, and the hinge's limit and motor did nothing.
    void NormalizeRows(btConstraintInfo2* info) const {
        for (int row = 0; row < m_Rows; ++row) {
            Row scaled = RowAt(info, row);
            double inverseMass = InverseMassOf(scaled);
            if (!(inverseMass > 0) || !std::isfinite(inverseMass)) continue;
            double scale = 1 / std::sqrt(inverseMass);
            btScalar s = btScalar(scale);
            scaled.Set(Row::Of(scaled.linearA) * s, Row::Of(scaled.angularA) * s, Row::Of(scaled.angularB) * s);
            int at = row * info->rowskip;
            info->m_constraintError[at] = btScalar(info->m_constraintError[at] * scale);
            info->cfm[at] = btScalar(info->cfm[at] * scale * scale);
            btScalar& lower = info->m_lowerLimit[at];
            btScalar& upper = info->m_upperLimit[at];
            if (std::isfinite(lower) && lower > -SIMD_INFINITY) lower = btScalar(lower / scale);
            if (std::isfinite(upper) && upper < SIMD_INFINITY) upper = btScalar(upper / scale);
        }
    }

    // After Bullet's rows (whose axes and angles it has just worked out): a row on the turn rate
    // about the axis, whose impulse SolveSoftRows works out from the spring.
    void LayOutSprings(btConstraintInfo2* info) {
        int row = m_BulletRows;
        for (int axis = 0; axis < 3; ++axis) {
            if (!m_Spring[axis].on) continue;
            int at = row * info->rowskip;
            btVector3 direction = getAxis(axis);
            RowAt(info, row).Set(btVector3(0, 0, 0), direction, -direction);
            info->m_constraintError[at] = 0;
            info->cfm[at] = 0;
            // The bounds are impulses over the substep.
            btScalar most = m_Spring[axis].maxForce < SIMD_INFINITY ? m_Spring[axis].maxForce / info->fps : SIMD_INFINITY;
            info->m_lowerLimit[at] = -most;
            info->m_upperLimit[at] = most;
            m_SpringOfRow[row - m_BulletRows] = axis;
            m_SpringError[row - m_BulletRows] = btScalar(Wrapped(double(m_Spring[axis].target) - getAngle(axis)));
            ++row;
        }
    }

    // A spring row's impulse over the substep. The spring acts where the body is a share b of
    // the way through the turn Bullet gives it, angle + b * step * v, and the damper at the
    // end, so the row is implicit in the end velocity alone. With a = step^2 * k * inverse mass
    // the swing is bounded for b > 1/2 - 2/a: a quarter keeps a soft spring's period within a
    // per cent, and above a = 4 b rises towards a half, the rigid spring's hard row to the target.
    // A spring whose mixing is a number; any other gives its row nothing to do.
    bool SpringHolds(int springRow, double step) const {
        const AngularSpring& spring = m_Spring[m_SpringOfRow[springRow]];
        double most = step * step * spring.spring / 2 + step * spring.damper;
        return spring.spring >= 0 && spring.damper >= 0 && most > 0 && std::isfinite(most) &&
               std::isfinite(m_SpringError[springRow]);
    }

    double SpringImpulse(int springRow, double velocity, double inverseMass, double step) const {
        const AngularSpring& spring = m_Spring[m_SpringOfRow[springRow]];
        double a = step * step * spring.spring * inverseMass;
        double share = a <= 4 ? 0.25 : 0.5 - 1 / a;
        double mixing = 1 / (step * step * spring.spring * share + step * spring.damper);
        double target = step * spring.spring * mixing * m_SpringError[springRow];
        return (target - velocity) / (inverseMass + mixing);
    }

    // A soft row asks for the velocity that its spring's implicit impulse leaves, worked out as
    // for this row alone, and mixes no more. Bullet's solver takes a row's mixing as a share of
    // the impulse so far, which for a row softer than its own inverse mass (a light body, a weak
    // spring) swings and diverges, and for a heavy body leaves the limit hard.
    void SolveSoftRows(btConstraintInfo2* info) const {
        const btRigidBody& a = getRigidBodyA();
        const btRigidBody& b = getRigidBodyB();
        btScalar step = 1 / info->fps;
        // With the step's own forces, which the solver adds before it solves the rows.
        btVector3 linearA = a.getLinearVelocity() + a.getTotalForce() * a.getInvMass() * step;
        btVector3 linearB = b.getLinearVelocity() + b.getTotalForce() * b.getInvMass() * step;
        btVector3 turnA = a.getAngularVelocity() + a.getInvInertiaTensorWorld() * a.getTotalTorque() * step;
        btVector3 turnB = b.getAngularVelocity() + b.getInvInertiaTensorWorld() * b.getTotalTorque() * step;
        for (int row = 0; row < m_Rows; ++row) {
            int at = row * info->rowskip;
            btScalar mixing = info->cfm[at];
            bool spring = row >= m_BulletRows;
            if (!spring && !(mixing > 0)) continue;
            Row soft = RowAt(info, row);
            btVector3 lA = Row::Of(soft.linearA), lB = Row::Of(soft.linearB);
            btVector3 aA = Row::Of(soft.angularA), aB = Row::Of(soft.angularB);
            btScalar velocity = lA.dot(linearA) + aA.dot(turnA) + lB.dot(linearB) + aB.dot(turnB);
            btScalar inverseMass = InverseMassOf(soft);
            if (spring && !SpringHolds(row - m_BulletRows, step)) {
                soft.Set(btVector3(0, 0, 0), btVector3(0, 0, 0), btVector3(0, 0, 0));
                info->m_constraintError[at] = 0;
                continue;
            }
            // What the row asked before, the pivot rows' share of it, rides on the spring's target.
            double impulse = spring ? SpringImpulse(row - m_BulletRows, velocity - info->m_constraintError[at],
                                                    inverseMass, step)
                                    : (info->m_constraintError[at] - velocity) / (inverseMass + mixing);
            info->m_constraintError[at] = btScalar(velocity + inverseMass * impulse);
            info->cfm[at] = 0;
        }
    }

    Soft m_Soft[6];
    AngularSpring m_Spring[3];
    int m_SpringOfRow[3] = {};
    btScalar m_SpringError[3] = {};
    int m_BulletRows = 0, m_Rows = 0;
    const BulletPhysicsSDK* m_SDK = nullptr;
    bool m_LayoutLostReported = false;
};

void FreeAxis(SixDofConstraint& constraint, int index) { constraint.setLimit(index, 1, -1); }

void LimitAxis(SixDofConstraint& constraint, int index, btScalar low, btScalar high, const NxJointLimitSoftDesc& soft) {
    if (index >= kTwist && (low <= -SIMD_PI || high >= SIMD_PI)) {
        FreeAxis(constraint, index);
        return;
    }
    constraint.setLimit(index, low, high);
    constraint.setBounce(index, soft.restitution);
    if (soft.spring > 0 || soft.damping > 0) constraint.SoftenLimit(index, soft.spring, soft.damping);
}

void ApplyMotion(SixDofConstraint& constraint, int index, NxD6JointMotion motion, btScalar low, btScalar high,
                 const NxJointLimitSoftDesc& soft) {
    if (motion == NX_D6JOINT_MOTION_LOCKED) constraint.setLimit(index, 0, 0);
    else if (motion == NX_D6JOINT_MOTION_LIMITED) LimitAxis(constraint, index, low, high, soft);
    else FreeAxis(constraint, index);
}

void ApplyDrive(SixDofConstraint& constraint, int index, const NxJointDriveDesc& drive,
                btScalar targetPosition, btScalar targetVelocity) {
    bool position = (drive.driveType & NX_D6JOINT_DRIVE_POSITION) != 0;
    bool velocity = (drive.driveType & NX_D6JOINT_DRIVE_VELOCITY) != 0;
    if (position && index >= kTwist) {
        constraint.SpringAbout(index, drive.spring, drive.damping, targetPosition, drive.forceLimit);
    } else {
        constraint.enableSpring(index, position);
        if (position) {
            constraint.setStiffness(index, drive.spring);
            constraint.setDamping(index, drive.damping);
            constraint.setEquilibriumPoint(index, targetPosition);
        }
    }
    constraint.enableMotor(index, velocity);
    if (velocity) {
        constraint.setTargetVelocity(index, targetVelocity);
        constraint.setMaxMotorForce(index, drive.forceLimit);
    }
}

// Holds the distance between the two anchors inside [minimum, maximum]; with the spring on,
// the limits are soft and pull back with its spring and damper.
class DistanceConstraint : public btTypedConstraint {
public:
    DistanceConstraint(btRigidBody& a, btRigidBody& b, const btVector3& pivotA, const btVector3& pivotB,
                       const NxDistanceJointDesc& desc)
        : btTypedConstraint(D6_CONSTRAINT_TYPE, a, b), m_PivotA(pivotA), m_PivotB(pivotB), m_Desc(desc) {}

    void getInfo1(btConstraintInfo1* info) override {
        info->m_numConstraintRows = Side(Distance()) != 0 ? 1 : 0;
        info->nub = info->m_numConstraintRows ? 5 : 6;
    }

    void getInfo2(btConstraintInfo2* info) override {
        btVector3 worldA = m_rbA.getCenterOfMassTransform() * m_PivotA;
        btVector3 worldB = m_rbB.getCenterOfMassTransform() * m_PivotB;
        btVector3 delta = worldB - worldA;
        btScalar distance = delta.length();
        int side = Side(distance);
        if (side == 0) return;
        btVector3 normal = distance > SIMD_EPSILON ? delta / distance : btVector3(1, 0, 0);
        btVector3 armA = worldA - m_rbA.getCenterOfMassPosition();
        btVector3 armB = worldB - m_rbB.getCenterOfMassPosition();
        btVector3 angularA = armA.cross(normal), angularB = armB.cross(normal);
        for (int i = 0; i < 3; ++i) {
            info->m_J1linearAxis[i] = normal[i];
            info->m_J1angularAxis[i] = angularA[i];
            info->m_J2linearAxis[i] = -normal[i];
            info->m_J2angularAxis[i] = -angularB[i];
        }
        btScalar limit = side > 0 ? m_Desc.maxDistance : m_Desc.minDistance;
        if (m_Desc.flags & NX_DJF_SPRING_ENABLED) {
            info->m_constraintError[0] = SpringVelocity(*info, normal, angularA, angularB, distance - limit);
        } else {
            // Short of a hard limit the row lets the anchors close no more than the gap within the
            // step, so that a rope at rest carries its weight at every step rather than every other.
            btScalar past = side * (distance - limit);
            info->m_constraintError[0] = info->fps * (past > 0 ? info->erp : 1) * (distance - limit);
        }
        // Past the maximum the bodies may only be pulled together, below the minimum pushed apart.
        info->m_lowerLimit[0] = side > 0 ? 0 : -SIMD_INFINITY;
        info->m_upperLimit[0] = side > 0 ? SIMD_INFINITY : 0;
    }

    void setParam(int, btScalar, int) override {}
    btScalar getParam(int, int) const override { return 0; }
    const btVector3& PivotA() const { return m_PivotA; }

private:
    // The velocity along the row that the spring's implicit impulse leaves. Bullet's solver
    // takes a row's mixing as a share of the impulse so far, which for a soft spring (more
    // mixing than the row's inverse mass) swings and diverges; so the soft impulse is worked
    // out here, as for this row alone, and the row asks for the velocity it gives.
    btScalar SpringVelocity(const btConstraintInfo2& info, const btVector3& normal, const btVector3& angularA,
                            const btVector3& angularB, btScalar stretch) const {
        btScalar erp, cfm;
        SoftRow(m_Desc.spring.spring, m_Desc.spring.damper, 1 / info.fps, erp, cfm);
        btScalar step = 1 / info.fps;
        // With the step's own forces, which the solver adds before it solves the row.
        btVector3 linearA = m_rbA.getLinearVelocity() + m_rbA.getTotalForce() * m_rbA.getInvMass() * step;
        btVector3 linearB = m_rbB.getLinearVelocity() + m_rbB.getTotalForce() * m_rbB.getInvMass() * step;
        btVector3 turnA = m_rbA.getAngularVelocity() + m_rbA.getInvInertiaTensorWorld() * m_rbA.getTotalTorque() * step;
        btVector3 turnB = m_rbB.getAngularVelocity() + m_rbB.getInvInertiaTensorWorld() * m_rbB.getTotalTorque() * step;
        btScalar velocity = normal.dot(linearA) + angularA.dot(turnA) - normal.dot(linearB) - angularB.dot(turnB);
        btScalar inverseMass = m_rbA.getInvMass() + m_rbB.getInvMass() +
                               angularA.dot(m_rbA.getInvInertiaTensorWorld() * angularA) +
                               angularB.dot(m_rbB.getInvInertiaTensorWorld() * angularB);
        btScalar impulse = (info.fps * erp * stretch - velocity) / (inverseMass + cfm);
        return velocity + inverseMass * impulse;
    }

    btScalar Distance() const {
        return (m_rbB.getCenterOfMassTransform() * m_PivotB - m_rbA.getCenterOfMassTransform() * m_PivotA).length();
    }
    // The limit the row holds: 1 the maximum, -1 the minimum, 0 none. A soft limit is held only
    // beyond it; a hard one always, the nearer of the two.
    int Side(btScalar distance) const {
        bool maximum = (m_Desc.flags & NX_DJF_MAX_DISTANCE_ENABLED) != 0;
        bool minimum = (m_Desc.flags & NX_DJF_MIN_DISTANCE_ENABLED) != 0;
        if (m_Desc.flags & NX_DJF_SPRING_ENABLED) {
            if (m_Desc.spring.spring <= 0 && m_Desc.spring.damper <= 0) return 0;
            if (maximum && distance > m_Desc.maxDistance) return 1;
            if (minimum && distance < m_Desc.minDistance) return -1;
            return 0;
        }
        if (maximum && (!minimum || distance > (m_Desc.minDistance + m_Desc.maxDistance) / 2)) return 1;
        return minimum ? -1 : 0;
    }

    btVector3 m_PivotA, m_PivotB;
    NxDistanceJointDesc m_Desc;
};

template <class Interface, class Desc>
class BulletJointOf : public Interface, public BulletJointBase {
public:
    BulletJointOf(BulletScene& scene, const Desc& made) : BulletJointBase(scene, *this), m_Desc(made) {
        this->userData = made.userData;
    }
    NxJointType getType() const override { return m_Desc.getType(); }
    NxJointState getState() override { return m_State; }
    void getActors(NxActor** actor1, NxActor** actor2) override {
        if (actor1) *actor1 = m_Desc.actor[0];
        if (actor2) *actor2 = m_Desc.actor[1];
    }
    void setBreakable(NxReal maxForce, NxReal maxTorque) override {
        m_Desc.maxForce = maxForce;
        m_Desc.maxTorque = maxTorque;
    }
    void getBreakable(NxReal& maxForce, NxReal& maxTorque) override {
        maxForce = m_Desc.maxForce;
        maxTorque = m_Desc.maxTorque;
    }
    void loadFromDesc(const Desc& loaded) override {
        if (!loaded.isValid()) {
            BULLET_KIT_ERROR(m_Scene.SDK(), NXE_INVALID_PARAMETER, "Joint::loadFromDesc: the joint description is invalid");
            return;
        }
        m_Desc = loaded;
        this->userData = loaded.userData;
        Rebuild();
    }
    void saveToDesc(Desc& saved) override { saved = m_Desc; }

protected:
    NxJointDesc& Common() override { return m_Desc; }

    // A live change that would make the description invalid is refused, the old value kept.
    template <class Part>
    void Change(Part Desc::*part, const Part& value, const char* refused) {
        Desc changed = m_Desc;
        changed.*part = value;
        if (!changed.isValid() && m_Desc.isValid()) {
            BULLET_KIT_ERROR(m_Scene.SDK(), NXE_INVALID_PARAMETER, refused);
            return;
        }
        m_Desc = changed;
        Rebuild();
    }

    Desc m_Desc;
};

class BulletRevoluteJoint : public BulletJointOf<NxRevoluteJoint, NxRevoluteJointDesc> {
public:
    using BulletJointOf::BulletJointOf;
    void setLimits(const NxJointLimitPairDesc& pair) override {
        Change(&NxRevoluteJointDesc::limit, pair, "RevoluteJoint::setLimits: the value is invalid");
    }
    bool getLimits(NxJointLimitPairDesc& pair) override {
        pair = m_Desc.limit;
        return (m_Desc.flags & NX_RJF_LIMIT_ENABLED) != 0;
    }
    void setMotor(const NxMotorDesc& motor) override {
        Change(&NxRevoluteJointDesc::motor, motor, "RevoluteJoint::setMotor: the value is invalid");
    }
    bool getMotor(NxMotorDesc& motor) override {
        motor = m_Desc.motor;
        return (m_Desc.flags & NX_RJF_MOTOR_ENABLED) != 0;
    }
    void setSpring(const NxSpringDesc& spring) override {
        Change(&NxRevoluteJointDesc::spring, spring, "RevoluteJoint::setSpring: the value is invalid");
    }
    bool getSpring(NxSpringDesc& spring) override {
        spring = m_Desc.spring;
        return (m_Desc.flags & NX_RJF_SPRING_ENABLED) != 0;
    }
    void setFlags(NxU32 flags) override {
        m_Desc.flags = flags;
        Rebuild();
    }
    NxU32 getFlags() override { return m_Desc.flags; }

    NxReal getAngle() override {
        auto* hinge = static_cast<btGeneric6DofSpring2Constraint*>(m_Constraint.get());
        if (!hinge) return 0;
        hinge->calculateTransforms();
        return hinge->getAngle(0);
    }
    NxReal getVelocity() override {
        auto* hinge = static_cast<btGeneric6DofSpring2Constraint*>(m_Constraint.get());
        if (!hinge) return 0;
        btVector3 axis = hinge->getRigidBodyA().getCenterOfMassTransform().getBasis() *
                         hinge->getFrameOffsetA().getBasis().getColumn(0);
        return (hinge->getRigidBodyB().getAngularVelocity() - hinge->getRigidBodyA().getAngularVelocity()).dot(axis);
    }

protected:
    // A hinge about the frame's x axis: the other five degrees locked.
    std::unique_ptr<btTypedConstraint> Build() override {
        auto hinge = std::make_unique<SixDofConstraint>(BodyOf(0), BodyOf(1), FrameInBody(0), FrameInBody(1));
        hinge->ReportTo(m_Scene.SDK());
        for (int index = 0; index < 6; ++index) hinge->setLimit(index, 0, 0);
        const NxRevoluteJointDesc& d = m_Desc;
        if (d.flags & NX_RJF_LIMIT_ENABLED) {
            NxJointLimitSoftDesc soft;
            soft.restitution = std::max(d.limit.low.restitution, d.limit.high.restitution);
            LimitAxis(*hinge, kTwist, d.limit.low.value, d.limit.high.value, soft);
        } else {
            FreeAxis(*hinge, kTwist);
        }
        if (d.flags & NX_RJF_MOTOR_ENABLED) {
            hinge->enableMotor(kTwist, true);
            hinge->setTargetVelocity(kTwist, d.motor.velTarget);
            hinge->setMaxMotorForce(kTwist, d.motor.maxForce);
        }
        if (d.flags & NX_RJF_SPRING_ENABLED) {
            hinge->SpringAbout(kTwist, d.spring.spring, d.spring.damper, d.spring.targetValue);
        }
        return hinge;
    }
};

class BulletD6Joint : public BulletJointOf<NxD6Joint, NxD6JointDesc> {
public:
    using BulletJointOf::BulletJointOf;
    void setDrivePosition(const NxVec3& position) override {
        Change(&NxD6JointDesc::drivePosition, position, "D6Joint::setDrivePosition: the value is invalid");
    }
    void setDriveOrientation(const NxQuat& orientation) override {
        Change(&NxD6JointDesc::driveOrientation, orientation, "D6Joint::setDriveOrientation: the value is invalid");
    }
    void setDriveLinearVelocity(const NxVec3& velocity) override {
        Change(&NxD6JointDesc::driveLinearVelocity, velocity, "D6Joint::setDriveLinearVelocity: the value is invalid");
    }
    void setDriveAngularVelocity(const NxVec3& velocity) override {
        Change(&NxD6JointDesc::driveAngularVelocity, velocity, "D6Joint::setDriveAngularVelocity: the value is invalid");
    }

protected:
    std::unique_ptr<btTypedConstraint> Build() override {
        auto joint = std::make_unique<SixDofConstraint>(BodyOf(0), BodyOf(1), FrameInBody(0), FrameInBody(1));
        joint->ReportTo(m_Scene.SDK());
        const NxD6JointDesc& d = m_Desc;
        NxD6JointMotion linear[3] = {d.xMotion, d.yMotion, d.zMotion};
        for (int axis = 0; axis < 3; ++axis) {
            ApplyMotion(*joint, axis, linear[axis], -d.linearLimit.value, d.linearLimit.value, d.linearLimit);
        }
        // Each end of the twist keeps its own bounce only where Bullet has one per axis.
        NxJointLimitSoftDesc twist = d.twistLimit.low;
        twist.restitution = std::max(d.twistLimit.low.restitution, d.twistLimit.high.restitution);
        ApplyMotion(*joint, kTwist, d.twistMotion, d.twistLimit.low.value, d.twistLimit.high.value, twist);
        btScalar swing1 = std::min<btScalar>(d.swing1Limit.value, kMiddleAxisLimit);
        ApplyMotion(*joint, kSwing1, d.swing1Motion, -swing1, swing1, d.swing1Limit);
        ApplyMotion(*joint, kSwing2, d.swing2Motion, -d.swing2Limit.value, d.swing2Limit.value, d.swing2Limit);

        const NxJointDriveDesc* linearDrives[3] = {&d.xDrive, &d.yDrive, &d.zDrive};
        for (int axis = 0; axis < 3; ++axis) {
            ApplyDrive(*joint, axis, *linearDrives[axis], d.drivePosition[axis], d.driveLinearVelocity[axis]);
        }
        btVector3 targetAngles(0, 0, 0);
        btQuaternion orientation(d.driveOrientation.x, d.driveOrientation.y, d.driveOrientation.z, d.driveOrientation.w);
        if (orientation.length2() > SIMD_EPSILON) {
            btGeneric6DofSpring2Constraint::matrixToEulerXYZ(btMatrix3x3(orientation.normalized()), targetAngles);
        }
        bool slerp = (d.flags & NX_D6JOINT_SLERP_DRIVE) != 0;
        const NxJointDriveDesc* angularDrives[3] = {slerp ? &d.slerpDrive : &d.twistDrive,
                                                    slerp ? &d.slerpDrive : &d.swingDrive,
                                                    slerp ? &d.slerpDrive : &d.swingDrive};
        for (int axis = 0; axis < 3; ++axis) {
            ApplyDrive(*joint, kTwist + axis, *angularDrives[axis], targetAngles[axis], d.driveAngularVelocity[axis]);
        }
        return joint;
    }
};

class BulletDistanceJoint : public BulletJointOf<NxDistanceJoint, NxDistanceJointDesc> {
public:
    using BulletJointOf::BulletJointOf;

protected:
    std::unique_ptr<btTypedConstraint> Build() override {
        return std::make_unique<DistanceConstraint>(BodyOf(0), BodyOf(1), AnchorInBody(0), AnchorInBody(1), m_Desc);
    }
};

BulletActor* Bullet(NxActor* actor) { return static_cast<BulletActor*>(actor); }

NxMat34 MassPoseOf(NxActor* actor) {
    return actor && actor->isDynamic() ? actor->getCMassLocalPose() : NxMat34();
}

bool SamePose(const NxMat34& a, const NxMat34& b) {
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (a.M.m[i][j] != b.M.m[i][j]) return false;
        }
    }
    return a.t == b.t;
}

}  // namespace

BulletJointBase::~BulletJointBase() { RemoveConstraint(); }

btRigidBody& BulletJointBase::BodyOf(int index) {
    BulletActor* actor = Bullet(Common().actor[index]);
    return actor && actor->Body() ? *actor->Body() : btTypedConstraint::getFixedBody();
}

btTransform BulletJointBase::FrameInBody(int index) {
    const NxJointDesc& d = Common();
    NxVec3 axis = d.localAxis[index] * (1 / d.localAxis[index].magnitude());
    NxVec3 normal = d.localNormal[index] * (1 / d.localNormal[index].magnitude());
    NxVec3 third = axis.cross(normal);
    btMatrix3x3 basis(axis.x, normal.x, third.x, axis.y, normal.y, third.y, axis.z, normal.z, third.z);
    btTransform frame(basis, ToBullet(d.localAnchor[index]));
    NxActor* actor = d.actor[index];
    if (!actor) return frame;
    if (!actor->isDynamic()) return ToBullet(actor->getGlobalPose()) * frame;
    return ToBullet(actor->getCMassLocalPose()).inverse() * frame;
}

btVector3 BulletJointBase::AnchorInBody(int index) { return FrameInBody(index).getOrigin(); }

void BulletJointBase::RemoveConstraint() {
    if (!m_Constraint) return;
    m_Scene.World().removeConstraint(m_Constraint.get());
    m_Constraint.reset();
}

void BulletJointBase::Rebuild() {
    RemoveConstraint();
    if (m_State == NX_JS_BROKEN) return;
    NxJointDesc& d = Common();
    bool bound = (d.actor[0] && d.actor[0]->isDynamic()) || (d.actor[1] && d.actor[1]->isDynamic());
    m_State = bound ? NX_JS_SIMULATING : NX_JS_UNBOUND;
    if (!bound) return;
    m_Constraint = Build();
    m_Feedback = btJointFeedback();
    m_Constraint->setJointFeedback(&m_Feedback);
    m_Constraint->enableFeedback(true);
    for (int i = 0; i < 2; ++i) m_BuiltMassPose[i] = MassPoseOf(d.actor[i]);
    // The two bodies of a joint do not collide with each other.
    m_Scene.World().addConstraint(m_Constraint.get(), true);
    for (int i = 0; i < 2; ++i) {
        if (BulletActor* actor = Bullet(d.actor[i])) actor->wakeUp(0.4f);
    }
}

void BulletJointBase::ActorReleased(const BulletActor& actor) {
    NxJointDesc& d = Common();
    bool involved = false;
    for (NxActor*& bound : d.actor) {
        if (bound != &actor) continue;
        bound = nullptr;
        involved = true;
    }
    if (!involved) return;
    RemoveConstraint();
    if (m_State == NX_JS_SIMULATING) m_State = NX_JS_UNBOUND;
}

void BulletJointBase::BeforeSubstep() {
    if (!m_Constraint) return;
    const NxJointDesc& d = Common();
    for (int i = 0; i < 2; ++i) {
        if (!SamePose(MassPoseOf(d.actor[i]), m_BuiltMassPose[i])) {
            Rebuild();
            break;
        }
    }
    m_Feedback = btJointFeedback();
}

bool BulletJointBase::Breaks(btScalar timeStep, NxReal& value) {
    if (!m_Constraint || timeStep <= 0) return false;
    const NxJointDesc& d = Common();
    if (d.maxForce >= NX_MAX_REAL && d.maxTorque >= NX_MAX_REAL) return false;
    // The torque about the anchor: the lever of the linear rows taken out.
    bool useA = BodyOf(0).getInvMass() > 0;
    btRigidBody& body = useA ? BodyOf(0) : BodyOf(1);
    btVector3 force = useA ? m_Feedback.m_appliedForceBodyA : m_Feedback.m_appliedForceBodyB;
    btVector3 torque = useA ? m_Feedback.m_appliedTorqueBodyA : m_Feedback.m_appliedTorqueBodyB;
    btVector3 anchor = body.getCenterOfMassTransform() * FrameInBody(useA ? 0 : 1).getOrigin();
    torque -= (anchor - body.getCenterOfMassPosition()).cross(force);
    btScalar forceMagnitude = force.length(), torqueMagnitude = torque.length();
    // The limits are forces; the report is the impulse the joint took over the step.
    if (forceMagnitude > d.maxForce) {
        value = forceMagnitude * timeStep;
        return true;
    }
    if (torqueMagnitude > d.maxTorque) {
        value = torqueMagnitude * timeStep;
        return true;
    }
    return false;
}

void BulletJointBase::Break() {
    RemoveConstraint();
    m_State = NX_JS_BROKEN;
}

BulletJoints::~BulletJoints() {
    m_PendingBreaks.clear();
    m_Joints.clear();
}

bool BulletJoints::ActorsInScene(const NxJointDesc& desc) const {
    NxActor** actors = m_Scene.getActors();
    NxActor** end = actors + m_Scene.getNbActors();
    for (NxActor* actor : desc.actor) {
        if (actor && std::find(actors, end, actor) == end) return false;
    }
    return true;
}

NxJoint* BulletJoints::Create(const NxJointDesc& desc) {
    if (!desc.isValid() || !ActorsInScene(desc)) {
        BULLET_KIT_ERROR(m_Scene.SDK(), NXE_INVALID_PARAMETER, "Scene::createJoint: the joint description is invalid");
        return nullptr;
    }
    std::unique_ptr<BulletJointBase> joint;
    switch (desc.getType()) {
        case NX_JOINT_REVOLUTE:
            joint = std::make_unique<BulletRevoluteJoint>(m_Scene, static_cast<const NxRevoluteJointDesc&>(desc));
            break;
        case NX_JOINT_D6:
            joint = std::make_unique<BulletD6Joint>(m_Scene, static_cast<const NxD6JointDesc&>(desc));
            break;
        case NX_JOINT_DISTANCE:
            joint = std::make_unique<BulletDistanceJoint>(m_Scene, static_cast<const NxDistanceJointDesc&>(desc));
            break;
        default:
            return nullptr;
    }
    joint->Rebuild();
    m_Joints.push_back(std::move(joint));
    return &m_Joints.back()->Self();
}

void BulletJoints::Release(NxJoint& joint) {
    auto found = std::find_if(m_Joints.begin(), m_Joints.end(), [&](const auto& owned) { return &owned->Self() == &joint; });
    if (found == m_Joints.end()) {
        BULLET_KIT_ERROR(m_Scene.SDK(), NXE_INVALID_PARAMETER, "Scene::releaseJoint: the joint is not in this scene");
        return;
    }
    BulletJointBase* released = found->get();
    m_PendingBreaks.erase(std::remove_if(m_PendingBreaks.begin(), m_PendingBreaks.end(),
                                         [&](const PendingBreak& pending) { return pending.joint == released; }),
                          m_PendingBreaks.end());
    m_Joints.erase(found);
}

void BulletJoints::ActorReleased(const BulletActor& actor) {
    for (auto& joint : m_Joints) joint->ActorReleased(actor);
}

void BulletJoints::BeforeSubstep() {
    for (auto& joint : m_Joints) joint->BeforeSubstep();
}

void BulletJoints::AfterSubstep(btScalar timeStep) {
    for (auto& joint : m_Joints) {
        NxReal value = 0;
        if (!joint->Breaks(timeStep, value)) continue;
        joint->Break();
        m_PendingBreaks.push_back({joint.get(), value});
    }
}

void BulletJoints::DeliverBreaks(NxUserNotify* notify) {
    std::vector<PendingBreak> breaks;
    breaks.swap(m_PendingBreaks);
    for (const PendingBreak& pending : breaks) {
        if (notify && notify->onJointBreak(pending.value, pending.joint->Self())) Release(pending.joint->Self());
    }
}

NxJoint* BulletScene::createJoint(const NxJointDesc& desc) {
    if (!m_Joints) m_Joints = std::make_unique<BulletJoints>(*this);
    return m_Joints->Create(desc);
}

void BulletScene::releaseJoint(NxJoint& joint) {
    if (m_Joints) m_Joints->Release(joint);
}

NxU32 BulletScene::getNbJoints() const { return m_Joints ? m_Joints->Count() : 0; }

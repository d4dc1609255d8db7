#pragma once

#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Utilities/LinkedList.h"

class WindZone;

// The zone's link in the wind manager's list.
class WindZoneNode : public ListNode {
public:
    explicit WindZoneNode(WindZone* owner) : m_Owner(owner) {}
    WindZone* GetOwner() const { return m_Owner; }

private:
    WindZone* m_Owner;
};

// Wind blowing everywhere along the zone's forward axis, or outward from its position
// within a radius, with a pulsing strength. The value is (direction x strength, turbulence).
class WindZone : public Behaviour {
public:
    enum Mode { kDirectional = 0, kSpherical = 1 };

    WindZone(MemoryLabel label, ObjectCreationMode mode);
    ~WindZone() override;

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 182; }
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        Behaviour::Transfer(transfer);
        transfer.Transfer(m_Mode, "m_Mode");
        transfer.Transfer(m_Radius, "m_Radius");
        transfer.Transfer(m_WindMain, "m_WindMain");
        transfer.Transfer(m_WindTurbulence, "m_WindTurbulence");
        transfer.Transfer(m_WindPulseMagnitude, "m_WindPulseMagnitude");
        transfer.Transfer(m_WindPulseFrequency, "m_WindPulseFrequency");
    }

    void Reset() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // The wind this zone blows onto the box at the time.
    Vector4f ComputeWindForce(const AABB& box, float time);

    int GetMode() const { return m_Mode; }
    void SetMode(int mode) { m_Mode = mode; }
    float GetRadius() const { return m_Radius; }
    void SetRadius(float value) { m_Radius = value; }
    float GetWindMain() const { return m_WindMain; }
    void SetWindMain(float value) { m_WindMain = value; }
    float GetWindTurbulence() const { return m_WindTurbulence; }
    void SetWindTurbulence(float value) { m_WindTurbulence = value; }
    float GetWindPulseMagnitude() const { return m_WindPulseMagnitude; }
    void SetWindPulseMagnitude(float value) { m_WindPulseMagnitude = value; }
    float GetWindPulseFrequency() const { return m_WindPulseFrequency; }
    void SetWindPulseFrequency(float value) { m_WindPulseFrequency = value; }

private:
    int m_Mode;
    float m_Radius;
    float m_WindMain;
    float m_WindTurbulence;
    float m_WindPulseMagnitude;
    float m_WindPulseFrequency;
    WindZoneNode m_Node;
};

// The enabled, active wind zones of the process; their wind adds up.
class WindManager {
public:
    static WindManager& Get();

    void Add(WindZoneNode& node) { m_Zones.PushBack(node); }
    bool IsEmpty() const { return m_Zones.empty(); }
    size_t GetZoneCount() const { return m_Zones.Size(); }
    // The sum over the zones, in list order, at the time since the level was loaded.
    Vector4f ComputeWindForce(const AABB& box);
    Vector4f ComputeWindForce(const AABB& box, float time);

private:
    List m_Zones;
};

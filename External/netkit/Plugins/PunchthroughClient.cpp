#include "External/netkit/Plugins/PunchthroughClient.h"

#include "External/netkit/KitFrames.h"

namespace NetKit {

void PunchthroughClient::WriteRequest(const NetGuid& target, BitStream& out) {
    out.WriteU8(FramePunchthroughRequest);
    out.WriteU64(target.g);
}

bool PunchthroughClient::ReadRequest(const uint8_t* data, size_t size, NetGuid& target) {
    BitStream in(data, size * 8);
    uint8_t id = 0;
    return size == 9 && in.ReadU8(id) && id == FramePunchthroughRequest && in.ReadU64(target.g);
}

void PunchthroughClient::WriteInstruction(const PunchthroughInstruction& instruction, BitStream& out) {
    out.WriteU8(FramePunchthroughInstruction);
    out.WriteU64(instruction.guid.g);
    WriteAddress(instruction.address, out);
    out.WriteU8(instruction.initiator ? 1 : 0);
}

bool PunchthroughClient::ReadInstruction(const uint8_t* data, size_t size, PunchthroughInstruction& instruction) {
    BitStream in(data, size * 8);
    uint8_t id = 0;
    uint8_t initiator = 0;
    PunchthroughInstruction result;
    if (size != 16 || !in.ReadU8(id) || id != FramePunchthroughInstruction || !in.ReadU64(result.guid.g) ||
        !ReadAddress(in, result.address) || !in.ReadU8(initiator) || initiator > 1) {
        return false;
    }
    result.initiator = initiator != 0;
    instruction = result;
    return true;
}

bool PunchthroughClient::OpenNAT(const NetGuid& target, const SystemAddress& facilitator) {
    if (m_Peer == nullptr) {
        LogOwnKitError("punch-through client used while attached to no peer");
        return false;
    }
    BitStream out;
    WriteRequest(target, out);
    if (!m_Peer->Send(out, HighPriority, ReliableOrdered, 0, facilitator, false)) {
        return false;
    }
    m_Facilitators.insert(facilitator);
    return true;
}

bool PunchthroughClient::FromFacilitator(const Packet& packet, bool initiator) const {
    if (packet.kitNotice) {
        return false;
    }
    if (m_Facilitators.count(packet.systemAddress) != 0) {
        return true;
    }
    // Only a side that asked may be sent to connect out; a target merely answers pings.
    return !initiator && m_Peer->IsConnectedOut(packet.systemAddress);
}

bool PunchthroughClient::OnReceive(Packet& packet) {
    if (packet.length == 0) {
        return false;
    }
    const uint8_t id = packet.data[0];
    if (packet.kitNotice && (id == DisconnectionNotification || id == ConnectionLost)) {
        m_Facilitators.erase(packet.systemAddress);
        return false;
    }
    if (id == NatTargetNotConnected || id == NatConnectionToTargetLost) {
        // The facilitator's answer stands for the kit's notice; anyone else's is a forgery.
        if (FromFacilitator(packet, true)) {
            packet.kitNotice = true;
        }
        return false;
    }
    if (id == FramePunchthroughInstruction && !packet.kitNotice) {
        PunchthroughInstruction instruction;
        if (!ReadInstruction(packet.data, packet.length, instruction)) {
            m_Peer->CountDroppedFrame();
            m_Peer->LogRemote(packet.systemAddress, "malformed punch-through instruction", [&] {
                return FormatText("dropped a malformed punch-through instruction from %s",
                                  packet.systemAddress.ToString().c_str());
            });
            return true;
        }
        if (!FromFacilitator(packet, instruction.initiator)) {
            m_Peer->CountDroppedFrame();
            m_Peer->LogRemote(packet.systemAddress, "not the facilitator", [&] {
                return FormatText("ignored a punch-through instruction from %s: not the facilitator",
                                  packet.systemAddress.ToString().c_str());
            });
            return true;
        }
        Punch& punch = m_Punching[instruction.address];
        punch = Punch{};
        punch.instruction = instruction;
        return true;
    }
    if (id != UnconnectedPong || !packet.kitNotice) {
        return false;
    }
    const auto found = m_Punching.find(packet.systemAddress);
    if (found == m_Punching.end()) {
        return false;
    }
    // The other side answered through the translation: the way is open.
    const PunchthroughInstruction& instruction = found->second.instruction;
    const uint8_t succeeded[2] = {NatPunchthroughSucceeded, static_cast<uint8_t>(instruction.initiator ? 1 : 0)};
    packet.Assign(succeeded, sizeof(succeeded));
    packet.guid = instruction.guid;
    m_Punching.erase(found);
    return false;
}

void PunchthroughClient::Update() {
    if (m_Peer == nullptr) {
        return;
    }
    const uint64_t now = m_Peer->GetTime();
    for (auto it = m_Punching.begin(); it != m_Punching.end();) {
        Punch& punch = it->second;
        if (now < punch.nextPing) {
            ++it;
            continue;
        }
        if (punch.attempts >= kPingAttempts) {
            BitStream failed;
            failed.WriteU8(NatPunchthroughFailed);
            failed.WriteBit(punch.instruction.initiator);
            m_Peer->PushPacket(failed.GetData(), failed.GetNumberOfBytesUsed(), it->first, punch.instruction.guid);
            it = m_Punching.erase(it);
            continue;
        }
        m_Peer->Ping(it->first.ToString(false), it->first.port);
        ++punch.attempts;
        punch.nextPing = now + kPingIntervalMs;
        ++it;
    }
}

}  // namespace NetKit

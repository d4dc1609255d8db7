#!/usr/bin/env python3
"""Fails when a network message handler's file logs past the remote-line limiter.

A remote peer can repeat what it sends at its own pace, so every line such a message causes
goes through the limiter (NetworkManager::LogRefusal, LogServiceLine, NetPeer::LogRemote).
The plain loggers are for lines this peer causes itself (its start-up, its settings, its
scripts' calls): in the files below they may be called only from the functions listed for
the file. A new function starts outside the list, so a handler cannot log past the limiter by
accident.

Usage: check_remote_logging.py <source root>
       check_remote_logging.py --self-test <source root>
"""

import os
import re
import shutil
import sys
import tempfile

# Every logger that writes a line at once.
RAW_LOGGER = re.compile(
    r"(?<!\w)(ErrorString|WarningString|LogString|printf_console|DebugStringToFile|"
    r"printf|fprintf|vprintf|vfprintf|puts|fputs|perror|syslog|"
    r"LogOwnKitError|LogOwnError|LogOwnInfo|LogOwnDetail|OwnError|OwnInfo|OwnDetail|"
    r"NetworkError|NetworkInfo|NetworkLog)\s*\(|"
    r"\bstd::(cerr|cout|clog)\b")

# The functions of each file that may log lines of this peer's own making, and the writers
# that the limiter hands its lines to.
OWN_LINES = {
    "Runtime/Network/NetworkManager.cpp": {
        "NetworkManager::LogOwnError", "NetworkManager::LogOwnInfo", "NetworkManager::LogOwnDetail",
        "NetworkManager::WriteRemoteLines",
        "NetworkManager::StartPeer", "NetworkManager::InitializeServer", "NetworkManager::ClientConnect", "NetworkManager::ConnectToSingleIP",
        "NetworkManager::ConnectToIPs", "NetworkManager::CheckConnectByListTimeout",
        "NetworkManager::CloseConnection", "NetworkManager::SetReceivingEnabled",
        "NetworkManager::SetSendingSpecific", "NetworkManager::MaySend", "NetworkManager::SetMaxConnections",
        "NetworkManager::InitializeSecurity", "NetworkManager::AllocateViewID",
    },
    "Runtime/Network/NetworkManagerServices.cpp": {
        "NetworkManager::ConnectToGuid", "NetworkManager::ResolveServiceAddress",
    },
    "Runtime/Network/NetworkRPC.cpp": {
        "NetworkView::RPC", "NetworkView::RPCToTarget", "NetworkManager::SendRPC", "NetworkManager::SendRPCToTarget",
        "NetworkManager::RemoveRPCs", "NetworkManager::Instantiate", "NetworkManager::Destroy",
        "NetworkManager::DestroyPlayerObjects",
    },
    "Runtime/Network/NetworkView.cpp": {
        "NetworkView::SetupSceneViewID", "NetworkView::SetGroup", "NetworkView::SetScope",
        "NetworkView::SendToReceivers",
    },
    "Runtime/Network/MasterServerInterface.cpp": {
        "OwnInfo", "OwnDetail", "OwnError", "RemoteLine",
        "MasterServerInterface::SetMasterServerAddress", "MasterServerInterface::SetMasterServerPort",
        "MasterServerInterface::ResolveMasterServerAddress", "MasterServerInterface::RegisterHost",
        "MasterServerInterface::EnsureGamePeerConnected", "MasterServerInterface::RebuildHostRow",
        "MasterServerInterface::UpdateHost", "MasterServerInterface::QueryHostList",
    },
    "Runtime/Network/ProxyMessages.cpp": set(),
    "External/netkit/NetPeer.cpp": {"NetPeer::WriteRemoteLines"},
    "External/netkit/Enet/EnetPeer.cpp": {"EnetPeer::Startup", "EnetPeer::SetMaximumIncomingConnections"},
    "External/netkit/Memory/MemoryPeer.cpp": set(),
    "External/netkit/Plugins/PunchthroughClient.cpp": {"PunchthroughClient::OpenNAT"},
    "External/netkit/Plugins/DatabaseTable.cpp": set(),
}


def blank_comments_and_strings(text):
    """The text with comments, string and character literals blanked, lines kept."""
    out = []
    i = 0
    n = len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c == '"' and text[max(0, i - 1)] == "R" and re.match(r'"([^(\s]*)\(', text[i:]):
            delimiter = re.match(r'"([^(\s]*)\(', text[i:]).group(1)
            j = text.find(")" + delimiter + '"', i)
            j = n if j < 0 else j + len(delimiter) + 2
            out.append('"' + re.sub(r"[^\n]", " ", text[i + 1:j - 1]) + '"')
            i = j
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(c + " " * (min(j, n) - i - 1) + (c if j < n else ""))
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def functions(code):
    """(name, first offset, last offset) of each function body at namespace or class scope."""
    found = []
    stack = []  # kinds of the open braces: "scope", "function" or "block"
    header_start = 0
    body_start = None
    for i, c in enumerate(code):
        if c == "{":
            header = code[header_start:i]
            if stack and stack[-1] in ("function", "block"):
                stack.append("block")
            elif re.search(r"\b(namespace|class|struct|union|enum)\b", header) or "extern" in header:
                stack.append("scope")
            elif "(" in header:
                name = re.search(r"((?:[A-Za-z_]\w*::)*~?[A-Za-z_]\w*)\s*\($",
                                 header[:header.index("(") + 1].rstrip())
                stack.append("function")
                body_start = (name.group(1) if name else "?", i)
            else:
                stack.append("block")
            header_start = i + 1
        elif c == "}":
            kind = stack.pop() if stack else "scope"
            if kind == "function" and body_start is not None:
                found.append((body_start[0], body_start[1], i))
                body_start = None
            header_start = i + 1
        elif c == ";" and (not stack or stack[-1] == "scope"):
            header_start = i + 1
        elif c == "#" and (not stack or stack[-1] == "scope"):
            header_start = code.find("\n", i) + 1 or i + 1
    return found


def violations(path, allowed):
    with open(path, encoding="utf-8") as f:
        code = blank_comments_and_strings(f.read())
    bodies = functions(code)
    # A name left on the list after its function went would let its successor log unchecked.
    found = ["%s: %s is listed but not defined there" % (path, name)
             for name in sorted(allowed - {name for name, _, _ in bodies})]
    for match in RAW_LOGGER.finditer(code):
        where = match.start()
        owner = next((name for name, start, end in bodies if start <= where <= end), None)
        # Outside every body it is a declaration or a definition, not a call.
        if owner is None or owner in allowed:
            continue
        line = code.count("\n", 0, where) + 1
        found.append("%s:%d: %s logs past the remote-line limiter in %s" % (path, line, match.group(0).strip(" ("),
                                                                              owner))
    return found


def check(root):
    found = []
    for relative, allowed in sorted(OWN_LINES.items()):
        path = os.path.join(root, relative)
        if not os.path.exists(path):
            found.append("%s: missing; the check's list of handler files is out of date" % path)
            continue
        found.extend(violations(path, allowed))
    return found


def self_test(root):
    """The check passes on the tree and fails on a raw line planted into a handler of each file."""
    if check(root):
        print("self-test: the tree itself fails the check")
        return 1
    plants = {
        "Runtime/Network/NetworkManager.cpp":
            ("void NetworkManager::ProcessPacket(NetKit::Packet& packet, uint8_t id) {",
             '    LogOwnError("planted");\n'),
        "Runtime/Network/NetworkRPC.cpp":
            ("void NetworkManager::NetworkRPCReceiver(const NetKit::RpcParameters& call) {",
             '    ErrorString("planted");\n'),
        "External/netkit/Enet/EnetPeer.cpp":
            ("bool EnetPeer::SendFrame(", None),
        "External/netkit/Plugins/DatabaseTable.cpp":
            ("bool TableSerializer::DeserializeTable(", None),
    }
    failures = 0
    for relative, (anchor, line) in plants.items():
        with tempfile.TemporaryDirectory() as copy:
            for other in OWN_LINES:
                os.makedirs(os.path.dirname(os.path.join(copy, other)), exist_ok=True)
                shutil.copy(os.path.join(root, other), os.path.join(copy, other))
            target = os.path.join(copy, relative)
            with open(target, encoding="utf-8") as f:
                text = f.read()
            at = text.find(anchor)
            if at < 0:
                print("self-test: %s has no %s to plant into" % (relative, anchor))
                failures += 1
                continue
            body = text.index("{", at) + 1
            planted = line or '    LogOwnKitError("planted %d", 1);\n'
            text = text[:body] + "\n" + planted + text[body:]
            with open(target, "w", encoding="utf-8") as f:
                f.write(text)
            found = check(copy)
            if len(found) != 1 or relative not in found[0]:
                print("self-test: a line planted into %s gave %s" % (relative, found))
                failures += 1
    print("self-test: %d of %d planted lines found" % (len(plants) - failures, len(plants)))
    return 1 if failures else 0


def main(argv):
    if len(argv) == 3 and argv[1] == "--self-test":
        return self_test(argv[2])
    if len(argv) != 2:
        print(__doc__)
        return 2
    found = check(argv[1])
    for line in found:
        print(line)
    print("%d lines logged past the remote-line limiter" % len(found))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

#!/usr/bin/env python3
"""Fails when a network message handler's file logs past the remote-line limiter.

A remote peer can repeat what it sends at its own pace, so every line such a message causes
goes through the limiter (NetworkManager::LogRefusal, LogServiceLine, NetPeer::LogRemote).
The plain loggers are for lines this peer causes itself (its start-up, its settings, its
scripts' calls): in the files below they may be called only from the functions listed for
the file. So may the wrappers that write at once (a call with no cause is our own line). A new function starts outside the list, so a handler cannot log past the limiter by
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
    r"\bstd::(cerr|cout|clog)\b|"
    # Wrappers that write at once: always, or when given no remote cause (an own line).
    r"(?<!\w)(ReportOwnCallFailure|WriteRemoteLines)\s*\(|"
    r"(?<!\w)(StepLine|LogCallLine|ReportCallFailure)\s*\(\s*(nullptr|NULL|0)\s*[,)]")

# The functions of each file that may log lines of this peer's own making, and the writers
# that the limiter hands its lines to.
OWN_LINES = {
    "Runtime/Network/NetworkManager.cpp": {
        "NetworkManager::LogOwnError", "NetworkManager::LogOwnInfo", "NetworkManager::LogOwnDetail",
        "NetworkManager::WriteRemoteLines", "NetworkManager::FlushRemoteLines", "NetworkManager::ReportRefusalCounts",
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
        "NetworkView::SendToReceivers", "ReportUnsupportedState",
    },
    "Runtime/Network/MasterServerInterface.cpp": {
        "OwnInfo", "OwnDetail", "OwnError", "RemoteLine", "StepLine",
        "MasterServerInterface::SetMasterServerAddress", "MasterServerInterface::SetMasterServerPort",
        "MasterServerInterface::RegisterHost", "MasterServerInterface::RebuildHostRow",
    },
    "Runtime/Network/ProxyMessages.cpp": set(),
    "Runtime/Network/ConnectionTester.cpp": {
        "OwnInfo", "TesterLine", "ConnectionTester::Start", "ConnectionTester::Update",
    },
    "Runtime/Network/MasterServerMessages.cpp": set(),
    "Runtime/Network/NetworkRPCPacking.cpp": {"CheckAndWriteArguments", "PackRPC", "ReportOwnCallFailure",
                                                "ReportCallFailure"},
    "External/netkit/NetPeer.cpp": {"NetPeer::WriteRemoteLines", "NetPeer::ForgetRemoteLines",
                                    "NetPeer::FlushRemoteLines"},
    "External/netkit/Enet/EnetPeer.cpp": {"EnetPeer::EnetPeer", "EnetPeer::Startup", "EnetPeer::SetMaximumIncomingConnections"},
    "External/netkit/Memory/MemoryPeer.cpp": set(),
    "External/netkit/Plugins/PunchthroughClient.cpp": {"PunchthroughClient::OpenNAT"},
    "External/netkit/Plugins/DatabaseTable.cpp": set(),
    # Their headers' inline functions are handlers' code too.
    # The limiter's own writers, and the wrapper whose null-cause calls are checked where made.
    "Runtime/Network/NetworkManager.h": {"LogCallLine", "LogServiceLine"},
    "Runtime/Network/MasterServerInterface.h": set(),
    "Runtime/Network/NetworkView.h": set(),
    "Runtime/Network/ProxyMessages.h": set(),
    "External/netkit/NetPeer.h": {"LogRemote"},
    "External/netkit/NetTypes.h": set(),
    "External/netkit/Enet/EnetPeer.h": set(),
    "External/netkit/Memory/MemoryPeer.h": set(),
    "External/netkit/Plugins/PunchthroughClient.h": set(),
    "External/netkit/Plugins/DatabaseTable.h": set(),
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


BODY_WORDS = {"const", "override", "final", "noexcept", "mutable", "try", "volatile"}
LAMBDA_HEADER = re.compile(r"\[[^\[\]]*\]\s*(\((?:[^()]|\([^()]*\))*\))?\s*(mutable\s*)?(->[^;{}]*)?$")


def brace_kind(header, in_function):
    """What a `{` opens, from the text since the last `;`, `{` or `}` before it."""
    stripped = header.rstrip()
    if in_function:
        return "lambda" if LAMBDA_HEADER.search(stripped) else "block"
    # A braced initialiser inside a parameter list (a default argument): the parens are open.
    if header.count("(") > header.count(")"):
        return "init"
    if re.search(r"\b(namespace|class|struct|union|enum)\b", header) or re.search(r"\bextern\b", header):
        return "scope"
    if "(" not in header:
        # A variable's braced initialiser, or something this check cannot read.
        return "block"
    word = re.search(r"([A-Za-z_]\w*)$", stripped)
    tail = header[header.rindex(")") + 1:]
    # `Ctor(...) : m_X{a}, m_Y{b} {`: a member's braced initialiser follows a name.
    if word and word.group(1) not in BODY_WORDS and "->" not in tail:
        if re.search(r"(?<!:):(?!:)", tail):
            return "init"
    return "function"


def without_template_head(header):
    """The header without a leading `template <...>`, whose parens are not the function's."""
    at = re.search(r"\btemplate\s*<", header)
    if not at or not re.fullmatch(r"(?:\s*(?:public|private|protected)\s*:)*\s*", header[:at.start()]):
        return header
    depth = 0
    for i in range(at.end() - 1, len(header)):
        if header[i] == "<":
            depth += 1
        elif header[i] == ">":
            depth -= 1
            if depth == 0:
                return header[i + 1:]
    return header


def regions(code):
    """(kind, name, first offset, last offset) of every braced region; name is the function's."""
    found = []
    stack = []  # (kind, name, start, header_start to resume after it)
    header_start = 0
    for i, c in enumerate(code):
        if c == "{":
            header = code[header_start:i]
            in_function = any(kind in ("function", "lambda", "block") and name is not None
                              for kind, name, _, _ in stack)
            kind = brace_kind(header, in_function)
            name = None
            if kind == "function":
                header = without_template_head(header)
                match = re.search(r"((?:[A-Za-z_]\w*::)*~?[A-Za-z_]\w*)\s*\($",
                                  header[:header.index("(") + 1].rstrip()) if "(" in header else None
                name = match.group(1) if match else "?"
            elif stack and kind in ("block", "lambda"):
                name = stack[-1][1]
            stack.append((kind, name, i, header_start))
            if kind != "init":
                header_start = i + 1
        elif c == "}":
            kind, name, start, resume = stack.pop() if stack else ("scope", None, 0, i + 1)
            found.append((kind, name, start, i))
            # An initialiser is part of the declaration around it.
            header_start = resume if kind == "init" else i + 1
        elif c == ";" and (not stack or stack[-1][0] == "scope"):
            header_start = i + 1
        elif c == "#" and (not stack or stack[-1][0] == "scope"):
            header_start = code.find("\n", i) + 1 or i + 1
    return found


def functions(code):
    """(name, first offset, last offset) of each function body at namespace or class scope."""
    return [(name, start, end) for kind, name, start, end in regions(code) if kind == "function"]


# A logger's declaration or definition at namespace or class scope: a type before its name.
DECLARATION = re.compile(r"[A-Za-z_\d>\*&][\s\*&]+(?:[A-Za-z_]\w*::)*$")


def violations(path, allowed):
    with open(path, encoding="utf-8") as f:
        code = blank_comments_and_strings(f.read())
    spans = regions(code)
    bodies = [(name, start, end) for kind, name, start, end in spans if kind == "function"]
    # A name left on the list after its function went would let its successor log unchecked.
    found = ["%s: %s is listed but not defined there" % (path, name)
             for name in sorted(allowed - {name for name, _, _ in bodies})]
    for match in RAW_LOGGER.finditer(code):
        where = match.start()
        line = code.count("\n", 0, where) + 1
        what = match.group(0).strip(" (")
        inner = sorted((start, kind, name) for kind, name, start, end in spans
                       if start <= where <= end and kind != "scope")
        inner = [(kind, name) for _, kind, name in inner]  # the innermost last
        placed = [(kind, name) for kind, name in inner if name is not None]
        if not inner:
            before = code[max(code.rfind(mark, 0, where) for mark in ";{}()=,") + 1:where]
            if DECLARATION.search(before) and not re.search(r"\b(return|throw|co_return)\b", before):
                continue
            found.append("%s:%d: %s is not in a function this check can place" % (path, line, what))
            continue
        if not placed or placed[-1][1] == "?":
            found.append("%s:%d: %s is not in a function this check can place" % (path, line, what))
            continue
        owner = placed[-1][1]
        # A lambda may run later, from anywhere: it has no permission of its own.
        if any(kind == "lambda" for kind, _ in placed):
            found.append("%s:%d: %s logs past the remote-line limiter in a lambda in %s" % (path, line, what, owner))
            continue
        if owner in allowed:
            continue
        found.append("%s:%d: %s logs past the remote-line limiter in %s" % (path, line, what, owner))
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


# (file, the start of the function to plant into or None to add at the end, the line)
PLANTS = [
    ("Runtime/Network/NetworkManager.cpp", "void NetworkManager::ProcessPacket(NetKit::Packet& packet, uint8_t id) {",
     '    LogOwnError("planted");\n'),
    ("Runtime/Network/NetworkRPC.cpp", "void NetworkManager::NetworkRPCReceiver(const NetKit::RpcParameters& call) {",
     '    ErrorString("planted");\n'),
    ("External/netkit/Enet/EnetPeer.cpp", "bool EnetPeer::SendFrame(", '    LogOwnKitError("planted %d", 1);\n'),
    ("External/netkit/Plugins/DatabaseTable.cpp", "bool TableSerializer::DeserializeTable(",
     '    LogOwnKitError("planted %d", 1);\n'),
    # Outside any function: a namespace-scope initialiser.
    ("Runtime/Network/NetworkManagerServices.cpp", None, 'static const int kPlanted = (ErrorString("planted"), 0);\n'),
    # A constructor whose member initialisers are braced.
    ("Runtime/Network/NetworkRPC.cpp", None,
     "struct PlantedHandler {\n    PlantedHandler();\n    int m_X;\n};\n"
     'PlantedHandler::PlantedHandler() : m_X{1} {\n    ErrorString("planted");\n}\n'),
    # A default argument with a braced initialiser.
    ("Runtime/Network/NetworkView.cpp", None,
     "struct PlantedOptions {};\n"
     'void PlantedDefault(PlantedOptions options = PlantedOptions{}) {\n    ErrorString("planted");\n}\n'),
    # A lambda in a function that may log its own lines: it may run later, for a remote.
    ("Runtime/Network/NetworkRPC.cpp", "void NetworkManager::SendRPC(",
     '    const auto planted = [] { ErrorString("planted"); };\n'),
    # Wrappers that write at once: an own line (no cause) in a handler, and the raw writers.
    ("Runtime/Network/MasterServerInterface.cpp", "void MasterServerInterface::ProcessPacket(",
     '    StepLine(nullptr, "planted", "planted", NetworkManager::kRemoteInfo);\n'),
    ("Runtime/Network/NetworkView.cpp", None,
     'void PlantedOwnLine() {\n    GetNetworkManager().LogCallLine(nullptr, "planted", [] { return std::string(); });\n}\n'),
    ("Runtime/Network/NetworkRPCPacking.cpp", None,
     'void PlantedCallFailure() {\n    ReportCallFailure(nullptr, "planted", "planted");\n}\n'),
    ("Runtime/Network/NetworkRPCPacking.cpp", None, 'void PlantedOwn() {\n    ReportOwnCallFailure("planted");\n}\n'),
    ("Runtime/Network/NetworkManager.cpp", "void NetworkManager::ProcessPacket(NetKit::Packet& packet, uint8_t id) {",
     '    WriteRemoteLines({});\n'),
    # A header's inline function.
    ("Runtime/Network/NetworkManager.h",
     "    void LogRefusal(const NetKit::SystemAddress& peer, const char* kind, const char* line,",
     '        ErrorString("planted");\n'),
]


def self_test(root):
    """The check passes on the tree and fails on a raw line planted into a handler of each file."""
    if check(root):
        print("self-test: the tree itself fails the check")
        return 1
    failures = 0
    for relative, anchor, line in PLANTS:
        with tempfile.TemporaryDirectory() as copy:
            for other in OWN_LINES:
                os.makedirs(os.path.dirname(os.path.join(copy, other)), exist_ok=True)
                shutil.copy(os.path.join(root, other), os.path.join(copy, other))
            target = os.path.join(copy, relative)
            with open(target, encoding="utf-8") as f:
                text = f.read()
            if anchor is None:
                text += "\n" + line
            else:
                at = text.find(anchor)
                if at < 0:
                    print("self-test: %s has no %s to plant into" % (relative, anchor))
                    failures += 1
                    continue
                body = text.index("{", at) + 1
                text = text[:body] + "\n" + line + text[body:]
            with open(target, "w", encoding="utf-8") as f:
                f.write(text)
            found = check(copy)
            if len(found) != 1 or relative not in found[0]:
                print("self-test: a line planted into %s gave %s" % (relative, found))
                failures += 1
    print("self-test: %d of %d planted lines found" % (len(PLANTS) - failures, len(PLANTS)))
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

#!/bin/sh
# Runs the network tests' live pings in a network namespace of their own: loopback up, ICMP
# sockets allowed, once answering and once ignoring echo requests. Skips (77) where the
# machine gives no user namespaces.
program="$1"
unshare -rn true 2>/dev/null || { echo "no user namespaces here"; exit 77; }
exec unshare -rn sh -ec '
ip link set lo up 2>/dev/null || /usr/sbin/ip link set lo up
echo "0 0" > /proc/sys/net/ipv4/ping_group_range
ORVEX_PING_NAMESPACE=1 "$0" --gtest_filter="LivePing.*"
echo 1 > /proc/sys/net/ipv4/icmp_echo_ignore_all
ORVEX_PING_NAMESPACE=1 ORVEX_PING_IGNORED=1 "$0" --gtest_filter="LivePing.*"
' "$program"

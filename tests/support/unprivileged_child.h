// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Root ignores permission bits, so a test of a file or folder the user may not write runs that
// step in a forked child which, when the tests run as root (as CI does), first drops to the
// unprivileged user and group 65534; as any other user the child stays that user. The child
// hands a plain value back to the parent, where the test checks it: gtest assertions in the
// child would fail unseen.

#include <sys/types.h>

#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>

namespace tesseron::test {

// The user the unprivileged child runs as: 65534 for root, else the user itself.
uid_t ChildUser();

// Makes `path` belong to the unprivileged child's user and group, so that the child may reach
// and write it as far as its permission bits allow. Does nothing unless the tests run as root.
// Returns false when that fails.
bool HandToChildUser(const std::string& path);

enum class ChildRights {
    SameUser,     // for limits such as setrlimit that must not touch the test process itself
    Unprivileged, // permission bits hold, also for root
};

// Runs `body` in a forked child and returns its bytes, or nothing when the child died or could
// not drop root.
std::optional<std::string> RunChildForBytes(ChildRights rights,
                                            const std::function<std::string()>& body);

// The same for a body that returns a value of a plain type.
template <class Body>
auto RunInChild(ChildRights rights, Body body) -> std::optional<decltype(body())> {
    using Value = decltype(body());
    static_assert(std::is_trivially_copyable_v<Value>);
    const std::optional<std::string> bytes = RunChildForBytes(rights, [&] {
        const Value value = body();
        return std::string(reinterpret_cast<const char*>(&value), sizeof value);
    });
    if (!bytes || bytes->size() != sizeof(Value)) return std::nullopt;
    Value value;
    std::memcpy(&value, bytes->data(), sizeof value);
    return value;
}

template <class Body> auto RunUnprivileged(Body body) {
    return RunInChild(ChildRights::Unprivileged, body);
}

} // namespace tesseron::test

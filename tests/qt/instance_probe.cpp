// SPDX-License-Identifier: GPL-3.0-or-later
// A start of the program cut down to its single-instance part, for the tests of starts at the
// same moment: it waits for one line on standard input (the starting signal), settles its part,
// prints it ("run", "forwarded" or "no answer") and, while it runs, prints "activated" for each
// request to come to the front until its standard input closes.
//
// Usage: instance_probe SOCKET-NAME

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cstdio>
#include <iostream>
#include <string>
#include <unistd.h>

#include "qt/single_instance.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: instance_probe SOCKET-NAME\n");
        return 2;
    }
    tesseron::SingleInstance instance(QString::fromLocal8Bit(argv[1]));
    std::string line;
    std::getline(std::cin, line);

    using Role = tesseron::SingleInstance::Role;
    const Role role = instance.Start();
    std::printf("%s\n", role == Role::Run         ? "run"
                        : role == Role::Forwarded ? "forwarded"
                                                  : "no answer");
    std::fflush(stdout);
    if (role != Role::Run) return 0;

    QObject::connect(&instance, &tesseron::SingleInstance::ActivationRequested, [] {
        std::printf("activated\n");
        std::fflush(stdout);
    });
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[64];
        if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0) QCoreApplication::quit();
    });
    return QCoreApplication::exec();
}

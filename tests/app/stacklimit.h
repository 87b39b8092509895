// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

// A limit on a child's stack for the suites that start the program in a
// child, where the platform lets a parent set one.

class QProcess;

// Gives the process to be started a stack limit so large that, with the
// main stack's room kept for it, no thread of the child can start; false
// where the platform has no such limit to give.
bool limitStackSoNoThreadStarts(QProcess &process);

// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

// The program's own start-up path, ending right after Form1's first frame.
#include "app/program.h"
#include "app/startup.h"
#include "bench/firstpaint.h"
#include "windows/form1.h"

int main(int argc, char **argv)
{
    return app::vantrelMain(argc, argv, {},
                            [](app::Program &program) { new FirstPaintExit(program.form1.get()); });
}

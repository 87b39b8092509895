// The program's own start-up path, ending right after Form1's first frame.
#include "bench/firstpaint.h"
#include "windows/form1.h"
#include "windows/program.h"
#include "windows/startup.h"

int main(int argc, char **argv)
{
    return vantrelMain(argc, argv, {},
                       [](forms::Program &program) { new FirstPaintExit(program.form1.get()); });
}

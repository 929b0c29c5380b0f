// The off-screen OpenGL library keeps a few blocks of its own after its contexts are destroyed;
// LeakSanitizer is told to leave those to it.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libOSMesa.so\n";
}

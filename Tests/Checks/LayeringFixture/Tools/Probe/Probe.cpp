// A host tool: it loads a module and reads it through the host interfaces.
int main()
{
    return 0;
}

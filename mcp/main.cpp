// quillmere-mcp: the MCP server AI clients start over standard input and output.
#include <iostream>
#include <string>

int main()
{
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    return 0;
}

"""What the models ask of zentrix-tool itself. Standard library only."""
import re
import subprocess


def figure_count(tool):
    """The number of figures the tool has: it names its last one in the message
    for a missing number, "(0 to N)"."""
    message = subprocess.run([tool, "figure"], capture_output=True, text=True).stderr
    return int(re.search(r"\(0 to ([0-9]+)\)", message).group(1)) + 1

// Forms of this part of the program.

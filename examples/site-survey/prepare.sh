# The survey files where the session's file dialogs find them: the host's home folder.
mkdir -p out/site-survey/home
cp examples/site-survey/site.dxf examples/site-survey/site.txt out/site-survey/home/

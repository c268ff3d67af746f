#!/usr/bin/perl
# Prints the benchmark's table from the list bench/run writes: one line per
# task and tool with the input size, hyperfine's JSON file and, for velora,
# its peak resident memory in KiB.
use strict;
use warnings;
use JSON::PP;

my %taskNames = (
    pass     => 'pass-through (no changes)',
    letters  => '26-letter substitution',
    codepage => '256-entry byte map, ISO-8859-7 to CP737',
    translit => '212 rules Greek to Latin, longest first',
    debug    => 'the same with match and line callbacks',
    bigrun   => '16,000 changes of 2 to 5 Greek letters, one group',
    context  => 'context (prec, fol, wd)',
    count    => 'word and line count',
    compile  => 'load 16,000 changes',
    errors   => '32,000 compile errors, one a line (--check)',
    badwords => '1.6 MB of unrecognized keywords, 800,000 errors (--check)',
    corpus   => '64 files, 212 rules, velora -d on 8 threads (-j 8) and 1; Python on 8 threads and 1',
);

sub medianSeconds {
    my ($file) = @_;
    open my $in, '<', $file or die "$file: $!\n";
    local $/;
    my $result = decode_json(<$in>)->{results}[0];
    return $result->{median};
}

my (@order, %rows);
open my $list, '<', $ARGV[0] or die "$ARGV[0]: $!\n";
while (my $line = <$list>) {
    chomp $line;
    my ($task, $tool, $bytes, $json, $rss) = split /\t/, $line, -1;
    push @order, $task unless $rows{$task};
    push @{ $rows{$task} }, { tool => $tool, bytes => $bytes, seconds => medianSeconds($json),
                              rss => $rss };
}

print "| task | tool | median | MB/s | velora is × as fast | velora peak RSS |\n";
print "|---|---|---:|---:|---:|---:|\n";
for my $task (@order) {
    my ($velora) = grep { $_->{tool} eq 'velora' } @{ $rows{$task} };
    for my $row (@{ $rows{$task} }) {
        my $seconds = $row->{seconds};
        my $time = $seconds < 1 ? sprintf('%.1f ms', $seconds * 1000) : sprintf('%.2f s', $seconds);
        my $rate = sprintf '%.1f', $row->{bytes} / 1e6 / $seconds;
        my $ratio = $row->{tool} eq 'velora' ? '' : sprintf '%.2f', $seconds / $velora->{seconds};
        my $rss = $row->{rss} ne '' ? sprintf('%.1f MB', $row->{rss} / 1024) : '';
        printf "| %s | %s | %s | %s | %s | %s |\n", $taskNames{$task} // $task, $row->{tool}, $time,
          $rate, $ratio, $rss;
    }
}

# The Python package on 8 threads against 1.
if (my $corpus = $rows{corpus}) {
    my ($eight) = grep { $_->{tool} eq 'python, 8 threads' } @$corpus;
    my ($one) = grep { $_->{tool} eq 'python, 1 thread' } @$corpus;
    printf "\npython on 8 threads: %.2f × as fast as on 1 thread\n", $one->{seconds} / $eight->{seconds}
      if $eight && $one;
}

# The cost of following a run: its time with the debug callbacks against
# the same run without them.
if (my $debug = $rows{debug}) {
    my ($with) = grep { $_->{tool} eq 'velora' } @$debug;
    my ($without) = grep { $_->{tool} eq 'no-callbacks' } @$debug;
    printf "\nwith debug callbacks: %.2f × the time without them\n",
      $with->{seconds} / $without->{seconds} if $with && $without;
}
